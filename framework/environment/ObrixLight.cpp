#include "framework/environment/ObrixLight.h"

#include <algorithm>
#include <utility>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/InstallationIniFile.h"
#include "framework/lang/DisplayText.h"
#include "framework/logging/NullLogger.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"

namespace Quendo::Common::Utils::ObrixLight {

using Quendo::Common::Data::OperatingSystemInfo::TOperatingSystemInfo;
using Quendo::Common::Utils::InstallationIniFile::eIniFileProblem;
using Quendo::Common::Utils::InstallationIniFile::problemText;
using Quendo::Common::Utils::InstallationIniFile::TInstallationIniFile;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Logging::NullLogger::orNullLogger;
using Quendo::System::Windows::ADirectorys::TADirectorys;

namespace {

// The three key names are kept apart because the file does not use one name per type in all its
// sections.
struct TEntryKeys {
    eInstallationType type;
    const char* path;      // in section "INSTALLATION"
    const char* id;        // in section "ID"
    const char* shortcut;  // in section "SHORTCUT"; null where there is none
};

// Row order is the order of the entries in the resulting object. The path of ARBEIT stands under
// the key "SERVER", while its identifier and shortcut stand under "ARBEIT"; making these keys
// uniform would lose the path.
constexpr TEntryKeys kEntries[] = {
    {eInstallationType::EINZEL, "EINZEL", "EINZEL", "EINZEL"},
    {eInstallationType::ARBEIT, "SERVER", "ARBEIT", "ARBEIT"},
    {eInstallationType::SERVERKOMPONENTEN, "SERVERKOMPONENTEN", "SERVERKOMPONENTEN", nullptr},
};

}  // namespace

TObrixInstallationInfo::TObrixInstallationInfo(eInstallationType installType,
                                               std::string installPath, std::string installID,
                                               std::string shortcutName)
    : FInstallType(installType),
      FInstallPath(std::move(installPath)),
      FInstallID(std::move(installID)),
      FShortcutName(std::move(shortcutName)) {}

TObrixLight::TObrixLight(std::vector<std::shared_ptr<IObrixInstallationInfo>> info,
                         std::string installPath, std::shared_ptr<IOperatingSystemInfo> osVersion,
                         std::uint32_t apVersion, std::uint32_t helpVersion)
    : FObrixInstallInfo(std::move(info)),
      FGeneralInstallPath(std::move(installPath)),
      FOSVersion(std::move(osVersion)),
      FAPVersion(apVersion),
      FHelpVersion(helpVersion) {}

bool TObrixLight::isInstalled(eInstallationType installationType) const {
    // An entry recorded by its identifier alone counts too, so true does not promise a non-empty
    // installation path.
    return getInstallation(installationType) != nullptr;
}

std::shared_ptr<IObrixInstallationInfo> TObrixLight::getInstallation(
    eInstallationType installationType) const {
    const auto found = std::find_if(
        FObrixInstallInfo.begin(), FObrixInstallInfo.end(), [installationType](const auto& entry) {
            // The null test must come first: the constructor takes the list unchecked, and the
            // comparison would otherwise dereference a null entry.
            return entry && entry->getInstallationType() == installationType;
        });
    return found != FObrixInstallInfo.end() ? *found : nullptr;
}

std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger) {
    return readObrixLight(std::move(logger), Quendo::Platform::commonApplicationDataFolder());
}

std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger,
                                            const std::string& commonAppDataFolder) {
    TObrixReadState state;
    return readObrixLight(std::move(logger), commonAppDataFolder, state);
}

std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger,
                                            const std::string& commonAppDataFolder,
                                            TObrixReadState& state) {
    logger = orNullLogger(std::move(logger));
    const std::string path = TADirectorys::includeTrailingPathDelimiter(commonAppDataFolder) +
                             "Quendo" + Quendo::Platform::PATH_DELIMITER + "OBRIX96.ini";
    state = TObrixReadState{eObrixState::FOUND, path, eIniFileProblem::NONE, 0};
    if (Quendo::Platform::getPathKind(path) != Quendo::Platform::ePathKind::FILE) {
        logger->warn("obrix not found in " + escapeName(path));
        state.state = eObrixState::MISSING;
        return nullptr;
    }
    TInstallationIniFile ini;
    state.problem = ini.load(path, state.error);
    if (state.problem != eIniFileProblem::NONE) {
        logger->warn("failed to read obrix " + escapeName(path) +
                     " with root cause: " + problemText(state.problem, state.error));
        state.state = eObrixState::UNUSABLE;
        return nullptr;
    }

    std::vector<std::shared_ptr<IObrixInstallationInfo>> entries;
    for (const auto& keys : kEntries) {
        std::string installPath = ini.readString("INSTALLATION", keys.path);
        std::string id = ini.readString("ID", keys.id);
        if (installPath.empty() && id.empty()) continue;
        std::string shortcut =
            keys.shortcut != nullptr ? ini.readString("SHORTCUT", keys.shortcut) : std::string();
        entries.push_back(std::make_shared<TObrixInstallationInfo>(
            keys.type, std::move(installPath), std::move(id), std::move(shortcut)));
    }
    if (entries.empty()) {
        logger->warn("no entry found in obrix " + escapeName(path));
        state.state = eObrixState::NO_ENTRY;
        return nullptr;
    }
    auto osVersion = TOperatingSystemInfo::fromJSON(ini.readString("INSTALLATION", "OS-Version"));
    return std::make_shared<TObrixLight>(
        std::move(entries), ini.readString("ALLGEMEIN", "INSTALLATIONSPFAD"),
        osVersion.isPresent() ? std::move(osVersion).get() : nullptr,
        ini.readCardinal("INSTALLATION", "AP-Version"),
        ini.readCardinal("INSTALLATION", "Help-Version"));
}

IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger) {
    return readDefaultQuendoFolder(std::move(logger),
                                   Quendo::Platform::commonApplicationDataFolder());
}

IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger,
                                               const std::string& commonAppDataFolder) {
    TObrixReadState state;
    return readDefaultQuendoFolder(std::move(logger), commonAppDataFolder, state);
}

IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger,
                                               const std::string& commonAppDataFolder,
                                               TObrixReadState& state) {
    const auto obrix = readObrixLight(std::move(logger), commonAppDataFolder, state);
    if (obrix) {
        for (const auto type : {eInstallationType::EINZEL, eInstallationType::SERVERKOMPONENTEN}) {
            if (const auto entry = obrix->getInstallation(type)) {
                std::string folder = entry->getInstallationPath();
                if (folder.empty()) break;
                return TOptional<std::string>::from(std::move(folder));
            }
        }
        state.state = eObrixState::NO_ENTRY;
    }
    return TOptional<std::string>::empty();
}

}  // namespace Quendo::Common::Utils::ObrixLight
