/*
 * Turns "settings.ini" in an installation folder into one immutable settings object.
 * readSettingsLight first rules out an empty folder name and a missing file, then loads the ini
 * file and reads the values out of it section by section. The helpers in the unnamed namespace
 * convert raw text into flags, an installation type and the list of workstations, and fall back to
 * a neutral value instead of failing. A null result therefore means that there is no file or that
 * loading it failed, while odd single values still give an object.
 */
#include "framework/environment/SettingsLight.h"

#include <optional>
#include <utility>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/InstallationIniFile.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/RegularExpression.h"
#include "framework/logging/NullLogger.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace Quendo::Common::Utils::SettingsLight {

using Quendo::Common::Data::OperatingSystemInfo::TOperatingSystemInfo;
using Quendo::Common::Utils::InstallationIniFile::TInstallationIniFile;
using Quendo::System::AsciiText::equalsIgnoringAsciiCase;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::Logging::NullLogger::orNullLogger;
using Quendo::System::RegularExpressions::eRegExOption;
using Quendo::System::RegularExpressions::TRegularExpression;
using Quendo::System::Windows::ADirectorys::TADirectorys;

namespace {

// Braces around 8-4-4-4-12 hexadecimal digits, then "=" and at least one character.
// "{01234567-89ab-cdef-0123-456789abcdef}=PC1" matches; the same line without the braces or
// without "PC1" does not.
constexpr const char* CLIENT_PATTERN =
    "^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}=.+$";

// Compares with one word only: "YES" gives true, while "1", "true" and an empty value give false.
bool isYes(const std::string& value) {
    return equalsIgnoringAsciiCase(value, "yes");
}

// Unknown or empty text becomes NONE, so a misspelt type is not reported anywhere.
eLocalInstallationType installationTypeOf(const std::string& value) {
    if (equalsIgnoringAsciiCase(value, "RDS")) return eLocalInstallationType::RDS;
    if (equalsIgnoringAsciiCase(value, "SERVER")) return eLocalInstallationType::SERVER;
    if (equalsIgnoringAsciiCase(value, "SINGLE_USER")) return eLocalInstallationType::SINGLE_USER;
    return eLocalInstallationType::NONE;
}

// The reader has removed the blanks around names and values already.
std::vector<std::shared_ptr<IClient>> readClients(const TInstallationIniFile& ini,
                                                  ILogger<TLogItem>& logger) {
    std::vector<std::shared_ptr<IClient>> clients;
    const auto lines = ini.readSectionValues("CLIENTS");
    // Leaves before the expression is compiled, so a file without clients cannot cause a warning
    // about it.
    if (lines.empty()) return clients;
    // Optional, so that the construction can sit inside the try block while the object outlives it
    // for the loop below.
    std::optional<TRegularExpression> pattern;
    try {
        pattern.emplace(CLIENT_PATTERN, eRegExOption::NONE);
    } catch (const std::exception& e) {
        logger.warn(std::string("failed to initialize regex with root cause: ") + e.what());
        return clients;
    }
    for (const auto& line : lines) {
        try {
            if (!pattern->isMatch(line)) continue;
        } catch (const std::exception& e) {
            logger.warn(std::string("failed to match client string with regex with root cause: ") +
                        e.what());
            // A failure costs this one line; the clients before and after it are kept.
            continue;
        }
        // The pattern has no "=" before the separator, so the first one found ends the id, and
        // find cannot miss after a match. A value may hold more of them: "{...}=A=B" gives the
        // name "A=B".
        const auto equals = line.find('=');
        clients.push_back(
            std::make_shared<TClient>(line.substr(0, equals), line.substr(equals + 1)));
    }
    return clients;
}

}  // namespace

TClient::TClient(std::string id, std::string pcName)
    : FID(std::move(id)), FPCName(std::move(pcName)) {}

// The major version is derived from the parameter during initialisation, as the field is const.
// 150004 / 10000 gives 15; the five-digit 90624 is out of range and gives 0.
TSettingsLight::TSettingsLight(std::string serverName, std::string physicalPath,
                               std::string remotePath, std::string postgreSQLServiceName,
                               std::shared_ptr<IOperatingSystemInfo> osInfo, bool pflegeMode,
                               bool postgreSQLInstalled, bool postgreSQLBundledInstallation,
                               std::uint32_t serverVersion, std::uint32_t postgreSQLVersionNumber,
                               std::vector<std::shared_ptr<IClient>> registeredClients,
                               eLocalInstallationType installationType)
    : FServerName(std::move(serverName)),
      FPhysicalPath(std::move(physicalPath)),
      FRemotePath(std::move(remotePath)),
      FPostgreSQLServiceName(std::move(postgreSQLServiceName)),
      FOSInfo(std::move(osInfo)),
      FPflegeMode(pflegeMode),
      FPostgreSQLInstalled(postgreSQLInstalled),
      FPostgreSQLBundledInstallation(postgreSQLBundledInstallation),
      FServerVersion(serverVersion),
      FPostgreSQLVersionNumber(postgreSQLVersionNumber),
      // Six digits: the first two are the major version (150004 is 15.4).
      FPostgreSQLMajorVersion(postgreSQLVersionNumber >= 100000 && postgreSQLVersionNumber <= 999999
                                  ? postgreSQLVersionNumber / 10000
                                  : 0),
      FRegisteredClients(std::move(registeredClients)),
      FInstallationType(installationType) {}

std::shared_ptr<ISettingsLight> readSettingsLight(const std::string& quendoDir,
                                                  std::shared_ptr<ILogger<TLogItem>> logger) {
    // From here on logger can be dereferenced without a check, both in the warning below and in
    // readClients.
    logger = orNullLogger(std::move(logger));
    // An empty folder would name "/settings.ini", which belongs to no installation.
    if (quendoDir.empty()) return nullptr;
    const std::string path = TADirectorys::includeTrailingPathDelimiter(quendoDir) + "settings.ini";
    if (Quendo::Platform::getPathKind(path) != Quendo::Platform::ePathKind::FILE) return nullptr;
    TInstallationIniFile ini;
    std::uint32_t error = 0;
    if (const auto problem = ini.load(path, error);
        problem != InstallationIniFile::eIniFileProblem::NONE) {
        logger->warn("failed to read settings " + escapeName(path) +
                     " with root cause: " + InstallationIniFile::problemText(problem, error));
        return nullptr;
    }

    std::string serverName = ini.readString("SERVER", "Name");
    // Name and version fall back independently, so one may come from "SERVER" and the other from
    // "ADS".
    if (serverName.empty()) serverName = ini.readString("ADS", "SERVERNAME");
    std::uint32_t serverVersion = ini.readCardinal("SERVER", "Version");
    if (serverVersion == 0) serverVersion = ini.readCardinal("ADS", "UPDATENR");
    // Text that is not a valid description gives an empty optional, which becomes a null osInfo
    // below; the other settings are still delivered.
    auto osInfo = TOperatingSystemInfo::fromJSON(ini.readString("Quendo", "OS-Version"));

    return std::make_shared<TSettingsLight>(
        std::move(serverName), ini.readString("Quendo", "PhysicalPath"),
        ini.readString("Quendo", "RemotePath"), ini.readString("PostgreSQL", "ServiceName"),
        osInfo.isPresent() ? std::move(osInfo).get() : nullptr,
        isYes(ini.readString("QUENDO", "PFLEGESTAND")),
        isYes(ini.readString("PostgreSQL", "Installed")),
        isYes(ini.readString("PostgreSQL", "BundledInstallation")), serverVersion,
        ini.readCardinal("PostgreSQL", "VersionNumber"), readClients(ini, *logger),
        installationTypeOf(ini.readString("Quendo", "InstallationType")));
}

}  // namespace Quendo::Common::Utils::SettingsLight
