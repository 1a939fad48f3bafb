#pragma once
// What the system information offers: one drive (IResourceInfo) and the drive table
// (IHardwareInfo). Implementations: HardwareInfo.h.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/lang/ManagedDictionary.h"

namespace Quendo::Common::Utils::SysInfo::Interfaces {

using Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary;

// One drive. Immutable; may be shared between threads.
class IResourceInfo {
public:
    virtual ~IResourceInfo() = default;
    // 2 removable, 3 fixed, 4 remote, 5 optical, 6 RAM disk, 0 unknown
    // (platform/Volumes.h).
    virtual std::uint32_t getDriveType() const = 0;
    // Of a remote drive: the network name of its root; empty otherwise.
    virtual std::string getUniversalName() const = 0;
    // Of a remote drive: the network name it is connected to; empty otherwise.
    virtual std::string getConnectionName() const = 0;
    virtual bool isHardLinksSupported() const = 0;
    // The file system's name, "UNKNOWN" where it was not asked for or not answered.
    virtual std::string getFileSystemName() const = 0;
};

// The drives by their root: the folder they are reached by, with a trailing
// delimiter ("/", "/mnt/Daten/").
using TResourceTable = IManagedDictionary<std::string, std::shared_ptr<IResourceInfo>>;

class IHardwareInfo {
public:
    virtual ~IHardwareInfo() = default;
    // The drive table, refilled from the system on every call.
    virtual std::shared_ptr<TResourceTable> getAllResources() = 0;
};

}  // namespace Quendo::Common::Utils::SysInfo::Interfaces
