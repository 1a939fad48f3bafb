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

// Removes the tree below folder (in the "\\?\" form) and the folder: read-only
// entries are made writable first, links and junctions are removed, never followed.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            const bool folderEntry = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (folderEntry && !link) {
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

}  // namespace

TTempDir::TTempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    const std::string base = Platform::temporaryFolder() + "\\kuvo-test-" +
                             std::to_string(::GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            base + std::to_string(counter++) + "-" + std::to_string(seed() % 1000000);
        if (::CreateDirectoryW(longPath(candidate).c_str(), nullptr)) {
            FPath = candidate;
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a temporary folder below " + base);
}

TTempDir::~TTempDir() {
    removeTree(longPath(FPath));
    // Links wine leaves to the Unix side (and dangling ones it does not list).
    if (::GetFileAttributesW(longPath(FPath).c_str()) == INVALID_FILE_ATTRIBUTES) return;
    if (const auto unixName = unixNameOf(FPath)) {
        try {
            runOnUnixSide("rm -rf -- \"$1\"", {*unixName});
        } catch (const std::exception&) {
            // A folder left behind in the temporary folder fails no test.
        }
    }
}

}  // namespace Quendo::Testing
