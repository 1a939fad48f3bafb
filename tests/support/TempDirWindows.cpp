/*
 * Makes, fills and removes a temporary folder with the wide Win32 calls, or through wine's Unix
 * side where there is one. Paths for the Win32 calls take the form longPath gives them, so that
 * trees can grow beyond MAX_PATH. The destructor and writeManyFiles first ask unixNameOf for a
 * Unix name: with one they run a shell command there, without one they fall back to removeTree or
 * writeFileAt. An exception from the command sends the destructor on to removeTree, while
 * writeManyFiles passes it to the caller.
 */
#include <atomic>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/TemporaryFolder.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/support/TempDir.h"
#include "tests/support/WineUnixSide.h"

namespace Quendo::Testing {
namespace {

using Platform::Windows::longPath;

// A file of size bytes at path (in the "\\?\" form).
void writeFileAt(const std::wstring& path, unsigned long long size) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // The checks run in order and stop at the first failure: the file pointer moves to size, and
    // SetEndOfFile fixes the end there without any data being written.
    const bool written = file != INVALID_HANDLE_VALUE &&
                         ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) != 0 &&
                         ::SetEndOfFile(file) != 0;
    // The error is read before CloseHandle, which could replace it.
    const DWORD error = written ? 0 : ::GetLastError();
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (!written) throw std::runtime_error("cannot create a file: error " + std::to_string(error));
}

// Removes the tree below folder (in the "\\?\" form) and the folder: read-only
// entries are made writable first, links and junctions are removed, never followed.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Every listing names the folder itself and its parent; following them would recurse
            // without end or climb out of the tree.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // These attributes were read by the listing, before the reset above.
            const bool folderEntry = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (folderEntry && !link) {
                // The contents go first, since RemoveDirectoryW takes empty folders only.
                removeTree(path);
            } else if (link && runsUnderWine()) {
                // wine would remove the link's target: the Unix side removes the link.
            } else if (folderEntry) {
                ::RemoveDirectoryW(path.c_str());
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }
    ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(folder.c_str());
}

void addAttribute(const std::string& path, DWORD attribute) {
    const std::wstring wide = longPath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // The new attribute is added to those present, so a hidden file made read-only stays hidden.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        ::SetFileAttributesW(wide.c_str(), attributes | attribute) == 0) {
        throw std::runtime_error("cannot change the attributes of " + path + ": error " +
                                 std::to_string(::GetLastError()));
    }
}

}  // namespace

std::size_t systemPathLimit() {
    return MAX_PATH;
}

TTempDir::TTempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    const std::string base = Platform::temporaryFolder() + "\\kuvo-test-" +
                             std::to_string(::GetCurrentProcessId()) + "-";
    // The process number keeps parallel test runs apart, the counter the objects within one run,
    // and the random part helps against folders left by an earlier process of the same number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            base + std::to_string(counter++) + "-" + std::to_string(seed() % 1000000);
        if (::CreateDirectoryW(longPath(candidate).c_str(), nullptr)) {
            FPath = candidate;
            return;
        }
        // Only a name already taken is worth another attempt; any other error, such as a missing
        // base folder, would come again.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a temporary folder below " + base);
}

// Under wine the Unix side removes the tree at once: wine takes several server
// calls for each entry, and it would remove the folder a link leads to.
TTempDir::~TTempDir() {
    if (const auto unixName = unixNameOf(FPath)) {
        // An exception that left the destructor would end the process, so it is caught and the
        // Win32 removal gets its turn.
        try {
            runOnUnixSide("rm -rf -- \"$1\"", {*unixName});
            return;
        } catch (const std::exception&) {
            // Removed below as far as wine can.
        }
    }
    removeTree(longPath(FPath));
}

void TTempDir::makeHidden(const std::string& relative) const {
    addAttribute(*this / relative, FILE_ATTRIBUTE_HIDDEN);
}

void TTempDir::makeReadOnly(const std::string& relative) const {
    addAttribute(*this / relative, FILE_ATTRIBUTE_READONLY);
}

// wine takes several server calls for each file; its Unix side makes them at once.
void TTempDir::writeManyFiles(const std::string& relative, int count,
                              unsigned long long size) const {
    makeFolder(relative);
    const std::string folder = *this / relative;
    if (const auto unixFolder = unixNameOf(folder)) {
        // Folder, count and size go in as $1, $2 and $3 and are not pasted into the command, so a
        // folder name with spaces stays whole. With count = 3, seq prints 0, 1 and 2, the same
        // names the loop below makes, and truncate creates each file at the given size.
        runOnUnixSide("cd -- \"$1\" && seq 0 $(($2 - 1)) | xargs truncate -s \"$3\" --",
                      {*unixFolder, std::to_string(count), std::to_string(size)});
        return;
    }
    for (int i = 0; i < count; ++i) writeFileAt(longPath(folder + "\\" + std::to_string(i)), size);
}

std::string TTempDir::makeFolderChain(const std::string& relative, const std::string& name,
                                      int levels, const std::string& file, unsigned long long size,
                                      bool everyLevel) const {
    std::string deepest = relative.empty() ? FPath : *this / relative;
    for (int level = 0;; ++level) {
        // The file is written before the return below, so the deepest folder gets its own too.
        // With levels = 2, everyLevel gives three files, otherwise one.
        if (!file.empty() && (everyLevel || level == levels)) {
            writeFileAt(longPath(deepest + "\\" + file), size);
        }
        if (level == levels) return deepest;
        deepest += "\\" + name;
        // Each step passes the whole path, which longPath makes acceptable beyond the limit. A
        // folder that already exists counts as a failure here.
        if (!::CreateDirectoryW(longPath(deepest).c_str(), nullptr)) {
            throw std::runtime_error("cannot make " + deepest + ": error " +
                                     std::to_string(::GetLastError()));
        }
    }
}

}  // namespace Quendo::Testing
