// Folder listing with FindFirstFileExW (basic information, large fetches) on long
// paths; reparse points (links, junctions, mount points) are listed, never followed.
// A folder is known by its volume's serial number and its file index.

#include <memory>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/windows/Handles.h"
#include "platform/windows/LastError.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

using Windows::lastError;
using Windows::longPath;
using Windows::TScopedHandle;
using Windows::TSearchHandle;

// Matches exactly "." and "..", not ".git" or "...". Each comparison runs only if the one before
// it held, so nothing behind the terminator is read.
bool isDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The cast comes before the shift because shifting a 32-bit value by 32 is undefined. High 1 and
// low 5 give 4294967301.
std::uint64_t combined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Takes over one found entry. Folders get size 0, whatever the system reports for them, as
// describeEntry does too.
void fill(const WIN32_FIND_DATAW& data, TFindEntry& entry) {
    entry.name = Windows::toUtf8(data.cFileName);
    entry.attributes = data.dwFileAttributes;
    entry.size = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                     ? 0
                     : combined(data.nFileSizeHigh, data.nFileSizeLow);
}

// Opens path for reading its information; links are followed unless asked not to.
TScopedHandle openForInformation(const std::wstring& path, bool followLinks) {
    // Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW refuses to open folders.
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Asking for the attributes alone does not touch the data, so a file another process holds
    // open without sharing can still be described.
    return TScopedHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, flags, nullptr));
}

// Turns the search, which delivers its first entry already on opening, into a plain sequence of
// next calls. FHasData tells whether FData holds an entry not yet looked at; only when it does not
// is the system asked for another one.
class TWindowsDirectoryListing final : public IDirectoryListing {
public:
    TWindowsDirectoryListing(TSearchHandle search, const WIN32_FIND_DATAW& first,
                             TFolderIdentity identity)
        : FSearch(std::move(search)),
          FData(first),
          FIdentity(identity),
          FHasData(FSearch.isValid()) {}

    TFolderIdentity getIdentity() const override { return FIdentity; }
    // Windows names hold neither NUL nor "\\", and "." and ".." are passed over.
    bool deliversPlainNames() const override { return true; }

    // Writes entry only for ENTRY and error only for FAILED.
    eListResult next(TFindEntry& entry, std::uint32_t& error) override {
        for (;;) {
            if (!FHasData) {
                // An invalid search stands for an empty drive root, which openListing lets
                // through; it ends at once.
                if (!FSearch.isValid()) return eListResult::END;
                if (::FindNextFileW(FSearch.get(), &FData) == 0) {
                    const DWORD code = ::GetLastError();
                    if (code == ERROR_NO_MORE_FILES) return eListResult::END;
                    error = code;
                    return eListResult::FAILED;
                }
            }
            // Cleared before the name is looked at, so that passing over "." fetches the next
            // entry instead of meeting the same one again.
            FHasData = false;
            if (isDotOrDotDot(FData.cFileName)) continue;
            fill(FData, entry);
            return eListResult::ENTRY;
        }
    }

    bool close() override { return FSearch.reset(); }

private:
    // Must stay declared before FHasData: members are initialized in this order, and FHasData asks
    // the moved-in FSearch whether it is valid.
    TSearchHandle FSearch;
    WIN32_FIND_DATAW FData;
    TFolderIdentity FIdentity;
    bool FHasData;
};

class TWindowsFileSystem final : public IFileSystem {
public:
    // Answers nullptr with error set when the folder cannot be opened, is not a folder or cannot
    // be searched. The identity is read first, through a handle of its own that is closed before
    // the search begins.
    std::unique_ptr<IDirectoryListing> openListing(const std::string& folder,
                                                   std::uint32_t& error) const override {
        std::wstring path = longPath(folder);
        // A file named with a trailing delimiter is an invalid name, not a file; a
        // drive root is opened with its delimiter.
        while (path.size() > 1 && path.back() == L'\\' && !path.ends_with(L":\\")) path.pop_back();
        TFolderIdentity identity;
        {
            // Links are followed here, so a listing opened through a link carries the identity of
            // the folder it leads to.
            const TScopedHandle handle = openForInformation(path, true);
            BY_HANDLE_FILE_INFORMATION info;
            if (!handle.isValid() || ::GetFileInformationByHandle(handle.get(), &info) == 0) {
                error = lastError();
                return nullptr;
            }
            if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                // Without this check a file would get as far as the search and fail there with a
                // less telling code.
                error = ERROR_DIRECTORY;
                return nullptr;
            }
            identity = {info.dwVolumeSerialNumber,
                        combined(info.nFileIndexHigh, info.nFileIndexLow)};
        }
        // Drive roots kept their delimiter above, other folders lost it. Both end up with exactly
        // one: "\\?\C:\a" is searched as "\\?\C:\a\*", "\\?\C:\" as "\\?\C:\*".
        if (path.back() != L'\\') path += L'\\';
        WIN32_FIND_DATAW first;
        TSearchHandle search(::FindFirstFileExW((path + L'*').c_str(), FindExInfoBasic, &first,
                                                FindExSearchNameMatch, nullptr,
                                                FIND_FIRST_EX_LARGE_FETCH));
        // A drive root has no "." entry, so an empty one has no entry at all.
        if (!search.isValid() && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            error = lastError();
            return nullptr;
        }
        // The search may be invalid here, for an empty drive root; the listing then delivers no
        // entry.
        return std::make_unique<TWindowsDirectoryListing>(std::move(search), first, identity);
    }

    bool describeEntry(const std::string& path, TFindEntry& entry,
                       std::uint32_t& error) const override {
        const std::string name(nameOfPath(path));
        // A path without a last name has no entry to describe, and a wildcard would be a pattern
        // rather than the name of one entry.
        if (name.empty() || name.find_first_of("*?") != std::string::npos) {
            error = ERROR_INVALID_PARAMETER;
            return false;
        }
        WIN32_FILE_ATTRIBUTE_DATA data;
        // Describes a link itself, not its target, unlike getPathKind, which opens the path and
        // follows.
        if (::GetFileAttributesExW(longPath(path).c_str(), GetFileExInfoStandard, &data) == 0) {
            error = lastError();
            return false;
        }
        // The name as the caller wrote it; its upper and lower case may differ from the one on
        // disk.
        entry.name = name;
        entry.attributes = data.dwFileAttributes;
        entry.size = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                         ? 0
                         : combined(data.nFileSizeHigh, data.nFileSizeLow);
        return true;
    }

    ePathKind pathKind(const std::string& path) const override { return getPathKind(path); }

    std::string canonicalPath(const std::string& path) const override {
        // The qualification is needed: inside the class the plain name means this method, which
        // would call itself without end.
        return Platform::canonicalPath(path);
    }
};

}  // namespace

// MISSING covers every failure, also a path that exists but may not be opened; error tells the
// cases apart. Links are followed, so a link to a folder is a FOLDER and one whose target is gone
// is MISSING.
ePathKind getPathKind(const std::string& path, std::uint32_t& error) {
    if (path.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return ePathKind::MISSING;
    }
    const TScopedHandle handle = openForInformation(longPath(path), true);
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle.isValid() || ::GetFileInformationByHandle(handle.get(), &info) == 0) {
        error = lastError();
        return ePathKind::MISSING;
    }
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ePathKind::FOLDER
                                                                   : ePathKind::FILE;
}

// For callers that need no reason; the error code is dropped.
ePathKind getPathKind(const std::string& path) {
    std::uint32_t error = 0;
    return getPathKind(path, error);
}

// Both the type and the attributes are needed: a folder's handle also has the type FILE_TYPE_DISK,
// and a device is told apart only by its type. Any failure counts as no.
bool isRegularFile(const std::string& path) {
    if (path.empty()) return false;
    const TScopedHandle handle = openForInformation(longPath(path), true);
    BY_HANDLE_FILE_INFORMATION info;
    return handle.isValid() && ::GetFileType(handle.get()) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(handle.get(), &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Created on the first call, also when several threads make it at once, and kept until the process
// ends, so callers may hold the reference.
const IFileSystem& systemFileSystem() {
    static const TWindowsFileSystem instance;
    return instance;
}

}  // namespace Quendo::Platform
