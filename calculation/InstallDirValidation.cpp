/*
 * Judges a folder by asking a file system and a volume list, both passed in; the shorter overloads
 * only supply the system's own. The drive root question comes first and the marker files second,
 * so the order of the two checks decides which messages a root gets. Each full check swaps a null
 * logger for a null object at its start, so the lines after it log without testing the pointer.
 */
#include "calculation/InstallDirValidation.h"

#include <algorithm>
#include <vector>

#include "framework/lang/DisplayText.h"
#include "framework/logging/NullLogger.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::InstallDirValidation {
namespace {

using Quendo::System::DisplayText::escapeName;

// Adds a delimiter only where dir lacks one: on POSIX "/opt/q" and "/opt/q/" both give
// "/opt/q/Stand.ini". An empty dir would give "/Stand.ini", a path at the root, so callers must
// rule it out first.
std::string combine(const std::string& dir, const std::string& relative) {
    if (!dir.empty() && dir.back() == Platform::PATH_DELIMITER) return dir + relative;
    return dir + Platform::PATH_DELIMITER + relative;
}

bool isDriveRoot(const std::string& dir, const Platform::IFileSystem& fileSystem,
                 const Platform::IVolumes& volumes) {
    const std::string target = fileSystem.canonicalPath(dir);
    // A folder that cannot be resolved counts as no root, and so does a failed volume listing
    // below; the marker files then decide alone.
    if (target.empty()) return false;
    if (target == "/") return true;
    std::vector<Platform::TVolume> listed;
    std::uint32_t error = 0;
    if (!volumes.listVolumes(listed, error)) return false;
    // On Windows a root's canonical form ends in its delimiter already.
    const std::string root = Platform::withTrailingDelimiter(target);
    // The texts are compared exactly, so a mount point "/mnt/d" becomes "/mnt/d/" and matches only
    // a volume root written with its delimiter.
    return std::any_of(listed.begin(), listed.end(),
                       [&root](const Platform::TVolume& volume) { return volume.root == root; });
}

}  // namespace

bool isQuendoInstallation(const std::string& dir, const TLoggerRef& logger) {
    return isQuendoInstallation(dir, logger, Platform::systemFileSystem());
}

bool isQuendoInstallation(const std::string& dir, const TLoggerRef& logger,
                          const Platform::IFileSystem& fileSystem) {
    const auto log = Quendo::System::Logging::NullLogger::orNullLogger(logger);
    const auto isFile = [&fileSystem](const std::string& path) {
        return fileSystem.pathKind(path) == Platform::ePathKind::FILE;
    };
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
    return validateInstallDir(dir, logger, Platform::systemFileSystem(),
                              *Platform::systemVolumes());
}

TInstallDirValidation validateInstallDir(const std::string& dir, const TLoggerRef& logger,
                                         const Platform::IFileSystem& fileSystem,
                                         const Platform::IVolumes& volumes) {
    const auto log = Quendo::System::Logging::NullLogger::orNullLogger(logger);
    // An empty text skips the root check and is refused by isQuendoInstallation, before any file
    // is looked up.
    if (!dir.empty() && isDriveRoot(dir, fileSystem, volumes)) {
        log->warn("drive root detected \"" + escapeName(dir) + "\"");
        return {eInstallDirState::DRIVE_ROOT, {MSG_DRIVE_ROOT, MSG_CHOOSE_VALID_DIR}};
    }
    if (isQuendoInstallation(dir, log, fileSystem)) return {eInstallDirState::VALID, {}};
    log->warn("chosen target directory " + escapeName(dir) + " is not a valid quendo installation");
    return {eInstallDirState::NO_QUENDO_INSTALLATION, {MSG_NO_QUENDO_INSTALLATION}};
}

}  // namespace Quendo::KuvoOnlineCheck::InstallDirValidation
