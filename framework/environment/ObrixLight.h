#pragma once
// The machine-wide installation file of the Quendo software ("OBRIX96.ini" in the
// folder "Quendo" of the common application-data folder, platform/SystemFolders.h),
// read once into an immutable object.
//
// The objects are immutable and may be shared between threads; the readers may run on
// any thread. Nothing here raises for a missing, unreadable or malformed file: the
// readers log and answer null (InstallationIniFile.h says how the file is read).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/environment/InstallationIniFile.h"
#include "framework/environment/OperatingSystemInfo.h"
#include "framework/lang/Monads.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::Common::Utils::ObrixLight {

using Quendo::Common::Data::OperatingSystemInfo::IOperatingSystemInfo;
using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::ILogger;

enum class eInstallationType : std::uint8_t {
    EINZEL = 0,             // single-user installation
    ARBEIT = 1,             // workstation
    SERVERKOMPONENTEN = 2,  // server components
};

// One installation recorded in the file.
class IObrixInstallationInfo {
public:
    virtual ~IObrixInstallationInfo() = default;
    virtual eInstallationType getInstallationType() const = 0;
    virtual std::string getInstallationPath() const = 0;
    virtual std::string getInstallationID() const = 0;
    virtual std::string getShortcutName() const = 0;
};

class TObrixInstallationInfo final : public IObrixInstallationInfo {
public:
    TObrixInstallationInfo(eInstallationType installType, std::string installPath,
                           std::string installID, std::string shortcutName);

    eInstallationType getInstallationType() const override { return FInstallType; }
    std::string getInstallationPath() const override { return FInstallPath; }
    std::string getInstallationID() const override { return FInstallID; }
    std::string getShortcutName() const override { return FShortcutName; }

private:
    const eInstallationType FInstallType;
    const std::string FInstallPath;
    const std::string FInstallID;
    const std::string FShortcutName;
};

class IObrixLight {
public:
    virtual ~IObrixLight() = default;
    virtual std::vector<std::shared_ptr<IObrixInstallationInfo>> getObrixInstallationInfo()
        const = 0;
    virtual std::string getGeneralInstallationPath() const = 0;
    // Null when the file carries no readable description.
    virtual std::shared_ptr<IOperatingSystemInfo> getOSVersion() const = 0;
    virtual std::uint32_t getAPVersion() const = 0;
    // Whether an entry of that type exists.
    virtual bool isInstalled(eInstallationType installationType) const = 0;
    // The first entry of that type, or null.
    virtual std::shared_ptr<IObrixInstallationInfo> getInstallation(
        eInstallationType installationType) const = 0;
    virtual std::uint32_t getHelpVersion() const = 0;
};

class TObrixLight final : public IObrixLight {
public:
    // osVersion may be null; null entries of info are never answered by the lookups.
    TObrixLight(std::vector<std::shared_ptr<IObrixInstallationInfo>> info, std::string installPath,
                std::shared_ptr<IOperatingSystemInfo> osVersion, std::uint32_t apVersion,
                std::uint32_t helpVersion);

    std::vector<std::shared_ptr<IObrixInstallationInfo>> getObrixInstallationInfo() const override {
        return FObrixInstallInfo;
    }
    std::string getGeneralInstallationPath() const override { return FGeneralInstallPath; }
    std::shared_ptr<IOperatingSystemInfo> getOSVersion() const override { return FOSVersion; }
    std::uint32_t getAPVersion() const override { return FAPVersion; }
    bool isInstalled(eInstallationType installationType) const override;
    std::shared_ptr<IObrixInstallationInfo> getInstallation(
        eInstallationType installationType) const override;
    std::uint32_t getHelpVersion() const override { return FHelpVersion; }

private:
    const std::vector<std::shared_ptr<IObrixInstallationInfo>> FObrixInstallInfo;
    const std::string FGeneralInstallPath;
    const std::shared_ptr<IOperatingSystemInfo> FOSVersion;
    const std::uint32_t FAPVersion;
    const std::uint32_t FHelpVersion;
};

// The installation file of this machine. Null, with a warn-level message, when
//   the file does not exist:                 "obrix not found in " + path
//   it cannot be taken (InstallationIniFile: "failed to read obrix " + path +
//   unreadable, too large, no text, cut off): " with root cause: " + problemText
//   it records no installation:              "no entry found in obrix " + path
// An installation is recorded when its path or its identifier is not empty; entries
// come in the order EINZEL, ARBEIT, SERVERKOMPONENTEN. Negative versions count as 0.
// Without a logger (an empty pointer), messages go to a null logger.
std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger);
// The same with the file looked for below commonAppDataFolder instead of the system's
// common application-data folder.
std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger,
                                            const std::string& commonAppDataFolder);

// Why readObrixLight found no installation.
enum class eObrixState {
    FOUND,
    MISSING,   // there is no file
    UNUSABLE,  // the file cannot be taken: problem (and error) tell why
    NO_ENTRY,  // the file records no installation (readDefaultQuendoFolder: none it takes)
};
struct TObrixReadState {
    eObrixState state = eObrixState::FOUND;
    // The installation file looked for.
    std::string path;
    InstallationIniFile::eIniFileProblem problem = InstallationIniFile::eIniFileProblem::NONE;
    // A Windows-numbered code with the problems UNREADABLE and TOO_LARGE.
    std::uint32_t error = 0;
};
// readObrixLight that also tells why it answers null.
std::shared_ptr<IObrixLight> readObrixLight(std::shared_ptr<ILogger<TLogItem>> logger,
                                            const std::string& commonAppDataFolder,
                                            TObrixReadState& state);

// The Quendo folder the installation file suggests: the path of the single-user
// installation when there is one, else the path of the server components; a
// workstation entry never counts. Empty when there is no installation file, no such
// entry, or the entry has an empty path. Logs as readObrixLight.
IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger);
IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger,
                                               const std::string& commonAppDataFolder);
// The same, telling in state why there is none.
IOptional<std::string> readDefaultQuendoFolder(std::shared_ptr<ILogger<TLogItem>> logger,
                                               const std::string& commonAppDataFolder,
                                               TObrixReadState& state);

}  // namespace Quendo::Common::Utils::ObrixLight
