#include "framework/environment/HardwareInfo.h"

#include <utility>
#include <vector>

#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/NullLogger.h"
#include "platform/ErrorCodes.h"

namespace Quendo::Common::Utils::SysInfo::HardwareInfo {

using Quendo::System::DisplayText::escapeName;
using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;
using Quendo::System::Logging::NullLogger::orNullLogger;
namespace Platform = Quendo::Platform;

TResourceInfo::TResourceInfo(std::uint32_t driveType, std::string universalName,
                             std::string connectionName, std::string fileSystemName,
                             bool hardLinksSupported)
    : FDriveType(driveType),
      FUniversalName(std::move(universalName)),
      FConnectionName(std::move(connectionName)),
      FFileSystemName(std::move(fileSystemName)),
      FHardLinksSupported(hardLinksSupported) {}

// Delegating keeps the logger fallback and the check for a missing source in one place.
THardwareInfo::THardwareInfo(std::shared_ptr<ILogger<TLogItem>> logger)
    : THardwareInfo(std::move(logger), Platform::systemVolumes()) {}

THardwareInfo::THardwareInfo(std::shared_ptr<ILogger<TLogItem>> logger,
                             std::shared_ptr<const Platform::IVolumes> volumes)
    : FLogger(orNullLogger(std::move(logger))),
      FVolumes(std::move(volumes)),
      FResources(TManagedDictionary<std::string, std::shared_ptr<IResourceInfo>>::Create()) {
    // Throwing here means no object exists without a source, so getAllResources uses FVolumes
    // unchecked.
    if (!FVolumes) throw Quendo::System::EArgumentNilException("dependency is not assigned");
}

std::shared_ptr<TResourceTable> THardwareInfo::getAllResources() {
    std::vector<Platform::TVolume> volumes;
    std::uint32_t error = 0;
    if (!FVolumes->listVolumes(volumes, error)) {
        FLogger->error("failed to get logical drives with root cause: " +
                       Platform::systemErrorMessage(error));
        return FResources;
    }
    FResources->clear();
    for (const auto& volume : volumes) {
        std::string universalName;
        std::string connectionName;
        if (volume.driveType == Platform::DRIVE_REMOTE &&
            !FVolumes->getUniversalName(volume, universalName, connectionName, error)) {
            FLogger->warn("failed to get universal name info for drive " + escapeName(volume.root) +
                          " with root cause: " + Platform::systemErrorMessage(error));
            universalName.clear();
            connectionName.clear();
        }
        std::string fileSystemName = "UNKNOWN";
        bool hardLinks = false;
        if (volume.driveType == Platform::DRIVE_FIXED ||
            volume.driveType == Platform::DRIVE_REMOTE) {
            std::string name;
            std::uint32_t flags = 0;
            if (FVolumes->getVolumeInformation(volume, name, flags, error)) {
                fileSystemName = std::move(name);
                hardLinks = (flags & Platform::FILE_SUPPORTS_HARD_LINKS) != 0;
            } else {
                FLogger->warn("failed to get volume information for drive " +
                              escapeName(volume.root) +
                              " with root cause: " + Platform::systemErrorMessage(error));
            }
        }
        // A volume mounted over another one hides it; the later one is the one reached.
        FResources->addOrSetValue(
            volume.root, std::make_shared<TResourceInfo>(volume.driveType, std::move(universalName),
                                                         std::move(connectionName),
                                                         std::move(fileSystemName), hardLinks));
    }
    return FResources;
}

}  // namespace Quendo::Common::Utils::SysInfo::HardwareInfo
