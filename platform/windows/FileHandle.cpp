// Log files over CreateFileW, held as C run-time descriptors (_open_osfhandle) so
// the handle type stays the same on every system. A new file is shared for reading
// only; a file opened for appending lets others read and append too, so that
// several programs can log into one file. Writes at an offset go to the file's end
// all the same (an OVERLAPPED record with the offset of the end), as on POSIX.

#include "platform/FileHandle.h"

#include <fcntl.h>
#include <io.h>

#include "platform/ErrorCodes.h"
#include "platform/windows/LastError.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <aclapi.h>

namespace Quendo::Platform {
namespace {

bool failWithLastError(std::uint32_t& error) noexcept {
    error = Windows::lastError();
    return false;
}

HANDLE osHandle(int descriptor) noexcept {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

// Hands a fresh handle to the run-time; closes it when the run-time has no slot.
int adopt(HANDLE handle, int flags) noexcept {
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor < 0) ::CloseHandle(handle);
    return descriptor;
}

}  // namespace

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        close();
        FDescriptor = other.release();
    }
    return *this;
}

int TFileHandle::release() noexcept {
    const int descriptor = FDescriptor;
    FDescriptor = -1;
    return descriptor;
}

void TFileHandle::close() noexcept {
    if (FDescriptor >= 0) ::_close(release());
}

bool TFileHandle::writeAt(const void* data, std::size_t size, std::uint64_t offset,
                          std::uint32_t& error) const noexcept {
    return writeAll(data, size, &offset, error);
}

bool TFileHandle::append(const void* data, std::size_t size, std::uint32_t& error) const noexcept {
    return writeAll(data, size, nullptr, error);
}

bool TFileHandle::writeAll(const void* data, std::size_t size, std::uint64_t* offset,
                           std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    const HANDLE handle = osHandle(FDescriptor);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        // Both halves all ones: at the file's end, whatever the offset or the file
        // pointer says.
        OVERLAPPED position{};
        position.Offset = 0xFFFFFFFF;
        position.OffsetHigh = 0xFFFFFFFF;
        if (::WriteFile(handle, bytes, chunk, &written, &position) == 0) {
            return failWithLastError(error);
        }
        if (written == 0) {  // no progress and no error: report it as a full device
            error = ERROR_DISK_FULL;
            return false;
        }
        bytes += written;
        size -= written;
        if (offset != nullptr) *offset += written;
    }
    return true;
}

bool TFileHandle::getSize(std::uint64_t& size, std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    const HANDLE handle = osHandle(FDescriptor);
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        size = 0;
        return true;
    }
    LARGE_INTEGER value;
    if (::GetFileSizeEx(handle, &value) == 0) return failWithLastError(error);
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

bool createNewFile(const std::string& path, TFileHandle& handle, std::uint32_t& error) noexcept {
    const HANDLE file = ::CreateFileW(Windows::longPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError() == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : Windows::lastError();
        return false;
    }
    const int descriptor = adopt(file, _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return false;
    }
    handle = TFileHandle(descriptor);
    return true;
}

bool openOrCreateFile(const std::string& path, TFileHandle& handle, bool& created,
                      std::uint32_t& error) noexcept {
    created = false;
    std::wstring name;
    try {
        name = Windows::longPath(path);
    } catch (...) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    // A link in the file's place is never followed; a folder is no log file.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            error = ERROR_CANT_RESOLVE_FILENAME;
            return false;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            error = ERROR_BAD_FILE_TYPE;
            return false;
        }
    }
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end, so other
    // writers may share the file without overwriting each other.
    const HANDLE file = ::CreateFileW(
        name.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failWithLastError(error);
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        error = ERROR_BAD_FILE_TYPE;
        return false;
    }
    const int descriptor = adopt(file, _O_WRONLY | _O_APPEND | _O_BINARY);
    if (descriptor < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return false;
    }
    handle = TFileHandle(descriptor);
    created = made;
    return true;
}

bool createFolders(const std::string& folder, std::uint32_t& error) noexcept {
    // An empty name would be made absolute as the working folder.
    if (folder.empty()) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    try {
        std::wstring path = Windows::longPath(folder);
        while (path.size() > 1 && path.back() == L'\\') path.pop_back();
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
            error = ERROR_DIRECTORY;
            return false;
        }
        if (::CreateDirectoryW(path.c_str(), nullptr) != 0) return true;
        if (::GetLastError() == ERROR_PATH_NOT_FOUND) {
            const auto cut = path.rfind(L'\\');
            // Stops at the root, which exists or cannot be made.
            if (cut == std::wstring::npos || cut < 7) return failWithLastError(error);
            if (!createFolders(Windows::toUtf8(path.substr(0, cut)), error)) return false;
            if (::CreateDirectoryW(path.c_str(), nullptr) != 0) return true;
        }
        if (::GetLastError() == ERROR_ALREADY_EXISTS &&
            (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return true;  // made by someone else meanwhile
        }
        return failWithLastError(error);
    } catch (...) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
}

bool TFileHandle::truncate(std::uint64_t size, std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (::SetFileInformationByHandle(osHandle(FDescriptor), FileEndOfFileInfo, &end, sizeof end) ==
        0)
        return failWithLastError(error);
    return true;
}

bool isOwnFolder(const std::string& folder, std::uint32_t& error) noexcept {
    std::wstring name;
    try {
        name = Windows::longPath(folder);
    } catch (...) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    while (name.size() > 1 && name.back() == L'\\') name.pop_back();
    // The owner of the folder itself (a link in its place included) and of what it
    // leads to: the current user, the administrators or the system.
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == 0)
        return failWithLastError(error);
    alignas(TOKEN_USER) unsigned char userBuffer[256];
    DWORD length = 0;
    const bool haveUser =
        ::GetTokenInformation(token, TokenUser, userBuffer, sizeof userBuffer, &length) != 0;
    ::CloseHandle(token);
    if (!haveUser) return failWithLastError(error);
    const PSID user = reinterpret_cast<TOKEN_USER*>(userBuffer)->User.Sid;
    const DWORD openings[] = {FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                              FILE_FLAG_BACKUP_SEMANTICS};
    for (const DWORD flags : openings) {
        const HANDLE handle = ::CreateFileW(name.c_str(), READ_CONTROL,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, flags, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return failWithLastError(error);
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD result = ::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                               &owner, nullptr, nullptr, nullptr, &descriptor);
        ::CloseHandle(handle);
        if (result != ERROR_SUCCESS) {
            error = result;
            return false;
        }
        const bool trusted = ::EqualSid(owner, user) != 0 ||
                             ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) != 0 ||
                             ::IsWellKnownSid(owner, WinLocalSystemSid) != 0;
        ::LocalFree(descriptor);
        if (!trusted) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
    }
    return true;
}

bool deleteFile(const std::string& path, std::uint32_t& error) noexcept {
    try {
        if (::DeleteFileW(Windows::longPath(path).c_str()) != 0) return true;
    } catch (...) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    return failWithLastError(error);
}

}  // namespace Quendo::Platform
