#include "calculation/InstallDirValidation.h"

#include "framework/lang/DisplayText.h"
#include "framework/logging/NullLogger.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::InstallDirValidation {
namespace {

using Quendo::System::DisplayText::escapeName;

std::string combine(const std::string& dir, const std::string& relative) {
    if (!dir.empty() && dir.back() == Platform::PATH_DELIMITER) return dir + relative;
    return dir + Platform::PATH_DELIMITER + relative;
}

bool isFile(const std::string& path) {
    return Platform::getPathKind(path) == Platform::ePathKind::FILE;
}

}  // namespace

bool isQuendoInstallation(const std::string& dir, const TLoggerRef& logger) {
    const auto log = Quendo::System::Logging::NullLogger::orNullLogger(logger);
    if (dir.empty() || !isFile(combine(dir, "Stand.ini"))) {
        log->debug("stand.ini not found in " + escapeName(dir));
        return false;
    }
    if (!isFile(combine(dir, std::string("Mavrek") + Platform::PATH_DELIMITER + "Prog" +
                                 Platform::PATH_DELIMITER + "ident.mk"))) {
        log->debug("ident.mk not found in " + escapeName(dir));
        return false;
    }
    return true;
}

TInstallDirValidation validateInstallDir(const std::string& dir, const TLoggerRef& logger) {
    const auto log = Quendo::System::Logging::NullLogger::orNullLogger(logger);
    if (!dir.empty() && Platform::isDriveRoot(dir)) {
        log->warn("drive root detected \"" + escapeName(dir) + "\"");
        return {eInstallDirState::DRIVE_ROOT, {MSG_DRIVE_ROOT, MSG_CHOOSE_VALID_DIR}};
    }
    if (isQuendoInstallation(dir, log)) return {eInstallDirState::VALID, {}};
    log->warn("chosen target directory " + escapeName(dir) + " is not a valid quendo installation");
    return {eInstallDirState::NO_QUENDO_INSTALLATION, {MSG_NO_QUENDO_INSTALLATION}};
}

}  // namespace Quendo::KuvoOnlineCheck::InstallDirValidation
