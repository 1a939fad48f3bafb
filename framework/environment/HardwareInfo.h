#pragma once
// The machine's drive table.
//
// THardwareInfo keeps one table and refills it on every getAllResources: the table
// answered before is the same object and changes with it. Failures of the system are
// logged and never raised: a table that cannot be listed is answered as it was; a
// remote drive without network names keeps them empty; a drive whose volume cannot be
// reached is answered with the file system "UNKNOWN" and no hard links.
// Not thread-safe: one THardwareInfo is used by one thread at a time. TResourceInfo is
// immutable.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/environment/SysInfoInterfaces.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "platform/Volumes.h"

namespace Quendo::Common::Utils::SysInfo::HardwareInfo {

using Interfaces::IHardwareInfo;
using Interfaces::IResourceInfo;
using Interfaces::TResourceTable;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::ILogger;

class TResourceInfo final : public IResourceInfo {
public:
    TResourceInfo(std::uint32_t driveType, std::string universalName, std::string connectionName,
                  std::string fileSystemName, bool hardLinksSupported);

    std::uint32_t getDriveType() const override { return FDriveType; }
    std::string getUniversalName() const override { return FUniversalName; }
    std::string getConnectionName() const override { return FConnectionName; }
    bool isHardLinksSupported() const override { return FHardLinksSupported; }
    std::string getFileSystemName() const override { return FFileSystemName; }

private:
    const std::uint32_t FDriveType;
    const std::string FUniversalName;
    const std::string FConnectionName;
    const std::string FFileSystemName;
    const bool FHardLinksSupported;
};

class THardwareInfo final : public IHardwareInfo {
public:
    // The system's drives. Without a logger (an empty pointer), messages go to a
    // null logger.
    explicit THardwareInfo(std::shared_ptr<ILogger<TLogItem>> logger);
    // The drives that volumes lists. A null volumes raises EArgumentNilException
    // "dependency is not assigned".
    THardwareInfo(std::shared_ptr<ILogger<TLogItem>> logger,
                  std::shared_ptr<const Quendo::Platform::IVolumes> volumes);

    // Messages (warn level unless said otherwise), <root> being the drive's key:
    //   error: "failed to get logical drives with root cause: " + the system's text
    //   "failed to get universal name info for drive <root> with root cause: " + text
    //   "failed to get volume information for drive <root> with root cause: " + text
    // Where volumes are mounted over each other the one reached holds the key.
    std::shared_ptr<TResourceTable> getAllResources() override;

private:
    const std::shared_ptr<ILogger<TLogItem>> FLogger;
    const std::shared_ptr<const Quendo::Platform::IVolumes> FVolumes;
    const std::shared_ptr<TResourceTable> FResources;
};

}  // namespace Quendo::Common::Utils::SysInfo::HardwareInfo
