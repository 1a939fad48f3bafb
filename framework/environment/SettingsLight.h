#pragma once
// The settings file of a Quendo installation ("settings.ini" in the Quendo folder),
// which describes a file-server installation, read once into an immutable object.
//
// The objects are immutable and may be shared between threads; the reader may run on
// any thread. Nothing here raises for a missing, unreadable or malformed file
// (InstallationIniFile.h says how the file is read).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/environment/OperatingSystemInfo.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::Common::Utils::SettingsLight {

using Quendo::Common::Data::OperatingSystemInfo::IOperatingSystemInfo;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::ILogger;

enum class eLocalInstallationType : std::uint8_t { NONE = 0, RDS = 1, SERVER = 2, SINGLE_USER = 3 };

// A workstation registered with the server.
class IClient {
public:
    virtual ~IClient() = default;
    virtual std::string getID() const = 0;
    virtual std::string getPCName() const = 0;
};

class TClient final : public IClient {
public:
    TClient(std::string id, std::string pcName);
    std::string getID() const override { return FID; }
    std::string getPCName() const override { return FPCName; }

private:
    const std::string FID;
    const std::string FPCName;
};

class ISettingsLight {
public:
    virtual ~ISettingsLight() = default;
    virtual std::string getServerName() const = 0;
    virtual std::string getPhysicalPath() const = 0;
    // Null when the file carries no readable description.
    virtual std::shared_ptr<IOperatingSystemInfo> getOSInfo() const = 0;
    virtual std::uint32_t getServerVersion() const = 0;
    virtual std::vector<std::shared_ptr<IClient>> getRegisteredClients() const = 0;
    virtual std::string getRemotePath() const = 0;
    virtual eLocalInstallationType getInstallationType() const = 0;
    virtual bool isPflegeMode() const = 0;
    virtual bool isPostgreSQLInstalled() const = 0;
    virtual bool isPostgreSQLBundledInstallation() const = 0;
    virtual std::uint32_t getPostgreSQLVersionNumber() const = 0;
    // The first two digits of a six-digit version number (150004 gives 15), else 0.
    virtual std::uint32_t getPostgreSQLMajorVersion() const = 0;
    virtual std::string getPostgreSQLServiceName() const = 0;
};

class TSettingsLight final : public ISettingsLight {
public:
    // osInfo may be null. The major version is computed from postgreSQLVersionNumber.
    TSettingsLight(std::string serverName, std::string physicalPath, std::string remotePath,
                   std::string postgreSQLServiceName, std::shared_ptr<IOperatingSystemInfo> osInfo,
                   bool pflegeMode, bool postgreSQLInstalled, bool postgreSQLBundledInstallation,
                   std::uint32_t serverVersion, std::uint32_t postgreSQLVersionNumber,
                   std::vector<std::shared_ptr<IClient>> registeredClients,
                   eLocalInstallationType installationType);

    std::string getServerName() const override { return FServerName; }
    std::string getPhysicalPath() const override { return FPhysicalPath; }
    std::shared_ptr<IOperatingSystemInfo> getOSInfo() const override { return FOSInfo; }
    std::uint32_t getServerVersion() const override { return FServerVersion; }
    std::vector<std::shared_ptr<IClient>> getRegisteredClients() const override {
        return FRegisteredClients;
    }
    std::string getRemotePath() const override { return FRemotePath; }
    eLocalInstallationType getInstallationType() const override { return FInstallationType; }
    bool isPflegeMode() const override { return FPflegeMode; }
    bool isPostgreSQLInstalled() const override { return FPostgreSQLInstalled; }
    bool isPostgreSQLBundledInstallation() const override { return FPostgreSQLBundledInstallation; }
    std::uint32_t getPostgreSQLVersionNumber() const override { return FPostgreSQLVersionNumber; }
    std::uint32_t getPostgreSQLMajorVersion() const override { return FPostgreSQLMajorVersion; }
    std::string getPostgreSQLServiceName() const override { return FPostgreSQLServiceName; }

private:
    const std::string FServerName;
    const std::string FPhysicalPath;
    const std::string FRemotePath;
    const std::string FPostgreSQLServiceName;
    const std::shared_ptr<IOperatingSystemInfo> FOSInfo;
    const bool FPflegeMode;
    const bool FPostgreSQLInstalled;
    const bool FPostgreSQLBundledInstallation;
    const std::uint32_t FServerVersion;
    const std::uint32_t FPostgreSQLVersionNumber;
    const std::uint32_t FPostgreSQLMajorVersion;
    const std::vector<std::shared_ptr<IClient>> FRegisteredClients;
    const eLocalInstallationType FInstallationType;
};

// The settings of the installation in quendoDir; null when quendoDir is empty or holds
// no file "settings.ini" (nothing logged), or when the file cannot be read (warn level
// "failed to read settings " + path + " with root cause: " + the system's text).
// Server name and version fall back to "ADS" / "SERVERNAME" and "ADS" / "UPDATENR"
// when empty or 0; negative numbers count as 0. Registered workstations are the
// entries of "CLIENTS" whose name is a braced GUID and whose value is not empty; a
// regular-expression failure is logged at warn level ("failed to initialize regex
// with root cause: ", "failed to match client string with regex with root cause: ").
// Without a logger (an empty pointer), messages go to a null logger.
std::shared_ptr<ISettingsLight> readSettingsLight(const std::string& quendoDir,
                                                  std::shared_ptr<ILogger<TLogItem>> logger);

}  // namespace Quendo::Common::Utils::SettingsLight
