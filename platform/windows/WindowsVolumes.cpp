// The drives of GetLogicalDriveStringsW with their types (GetDriveTypeW), the
// network names of mapped drives (WNetGetUniversalNameW) and their file systems
// (GetVolumeInformationW).

#include <vector>

#include "platform/Volumes.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <winnetwk.h>

namespace Quendo::Platform {
namespace {

using Windows::toUtf8;
using Windows::toWide;

// The universal or remote name of root at the given information level.
bool networkName(const std::wstring& root, DWORD level, std::string& name, std::uint32_t& error) {
    // Holds the structure and, behind it, the text its pointers lead to, hence bytes rather than a
    // structure of fixed size.
    std::vector<unsigned char> buffer(1024);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD result = ::WNetGetUniversalNameW(root.c_str(), level, buffer.data(), &size);
        // The call has put the size it needs into size, so the next round fits unless the name has
        // grown meanwhile.
        if (result == ERROR_MORE_DATA) {
            buffer.resize(size);
            continue;
        }
        if (result != NO_ERROR) {
            error = result;
            return false;
        }
        const wchar_t* text =
            level == UNIVERSAL_NAME_INFO_LEVEL
                ? reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data())->lpUniversalName
                : reinterpret_cast<const REMOTE_NAME_INFOW*>(buffer.data())->lpConnectionName;
        // Copies the text out while buffer still exists, since text points into it. A missing name
        // becomes an empty one and still counts as success.
        name = text != nullptr ? toUtf8(text) : std::string();
        return true;
    }
}

class TWindowsVolumes final : public IVolumes {
public:
    // Fails only when the drives themselves cannot be listed, and then leaves volumes untouched. A
    // drive that gives no details still gets its entry.
    bool listVolumes(std::vector<TVolume>& volumes, std::uint32_t& error) const override {
        std::vector<wchar_t> buffer(256);
        for (;;) {
            const DWORD length =
                ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
            if (length == 0) {
                error = ::GetLastError();
                return false;
            }
            // On success the length leaves out the final terminator and so stays below the
            // buffer's size; a larger value is the size needed. A drive added between two calls
            // just causes another round.
            if (length < buffer.size()) break;
            buffer.resize(length + 1);
        }
        volumes.clear();
        // The buffer holds the roots one after another, each with its terminator, and an empty
        // text ends the list. For "C:\" the step is 3 + 1 characters.
        for (const wchar_t* root = buffer.data(); *root != L'\0'; root += wcslen(root) + 1) {
            TVolume volume;
            volume.root = toUtf8(root);
            volume.driveType = ::GetDriveTypeW(root);
            std::uint32_t flags = 0;
            std::uint32_t ignored = 0;
            // A drive without a medium fails here and keeps its fileSystemType as it was. The
            // error is ignored so that one such drive does not hide the others.
            getVolumeInformation(volume, volume.fileSystemType, flags, ignored);
            if (volume.driveType == DRIVE_REMOTE) {
                std::string universal;
                // Only the connection name is kept, as the volume's source; the universal name is
                // asked for because the method delivers both.
                getUniversalName(volume, universal, volume.source, ignored);
            }
            volumes.push_back(std::move(volume));
        }
        return true;
    }

    // Needs both names to succeed. If only the second query fails, universalName is already filled
    // although the answer is false.
    bool getUniversalName(const TVolume& volume, std::string& universalName,
                          std::string& connectionName, std::uint32_t& error) const override {
        const std::wstring root = toWide(volume.root);
        return networkName(root, UNIVERSAL_NAME_INFO_LEVEL, universalName, error) &&
               networkName(root, REMOTE_NAME_INFO_LEVEL, connectionName, error);
    }

    bool getVolumeInformation(const TVolume& volume, std::string& fileSystemName,
                              std::uint32_t& fileSystemFlags, std::uint32_t& error) const override {
        // MAX_PATH + 1 is the largest size the call uses for this name, so no retry with a bigger
        // buffer is needed.
        wchar_t name[MAX_PATH + 1];
        DWORD flags = 0;
        if (::GetVolumeInformationW(toWide(volume.root).c_str(), nullptr, 0, nullptr, nullptr,
                                    &flags, name, MAX_PATH + 1) == 0) {
            error = ::GetLastError();
            return false;
        }
        fileSystemName = toUtf8(name);
        fileSystemFlags = flags;
        return true;
    }
};

}  // namespace

// One instance for all callers, created on the first call; each shared pointer handed out keeps it
// alive.
std::shared_ptr<const IVolumes> systemVolumes() {
    static const auto instance = std::make_shared<const TWindowsVolumes>();
    return instance;
}

}  // namespace Quendo::Platform
