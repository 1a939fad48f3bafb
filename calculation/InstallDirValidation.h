#pragma once
// Whether a folder may serve as the Quendo installation folder, with the messages
// shown for a refused one. The folder page of the wizard and the command-line tool
// use the same checks and texts.
//
// A folder is accepted when it holds both marker files, "Stand.ini" and
// "Mavrek/Prog/ident.mk". A drive root ("/" or a mount point) is refused even when
// it holds them. An empty text names no folder and is refused
// as no installation (it would otherwise stand for the working folder).
//
// Refusals are logged at warn level, missing marker files at debug level; without a
// logger (an empty pointer) they go to a null logger. Nothing is raised; the file
// system is only read. Safe from any thread.

#include <memory>
#include <string>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"

namespace Quendo::KuvoOnlineCheck::InstallDirValidation {

using TLoggerRef = std::shared_ptr<
    Quendo::System::Logging::Logging::ILogger<Quendo::System::Logging::Common::TLogItem>>;

inline constexpr const char* MSG_DRIVE_ROOT =
    "Das Stammverzeichnis des Laufwerks ist keine gültige Quendo Installation.";
inline constexpr const char* MSG_CHOOSE_VALID_DIR =
    "Bitte wählen Sie ein gültiges Quendo-Verzeichnis aus.";
inline constexpr const char* MSG_NO_QUENDO_INSTALLATION =
    "Das gewählte Zielverzeichnis ist keine gültige Quendo-Installation.";

enum class eInstallDirState { VALID, DRIVE_ROOT, NO_QUENDO_INSTALLATION };

struct TInstallDirValidation {
    eInstallDirState state = eInstallDirState::VALID;
    // The lines to show, in order (the page's first and second message label);
    // empty for a valid folder.
    std::vector<std::string> messages;

    bool isValid() const { return state == eInstallDirState::VALID; }
};

// Whether dir holds both marker files (regular files, links followed).
bool isQuendoInstallation(const std::string& dir, const TLoggerRef& logger);
// The same in fileSystem.
bool isQuendoInstallation(const std::string& dir, const TLoggerRef& logger,
                          const Platform::IFileSystem& fileSystem);

// The verdict on dir, as typed or passed (relative paths count from the working
// folder).
TInstallDirValidation validateInstallDir(const std::string& dir, const TLoggerRef& logger);
// The same in fileSystem, whose drive roots are those of volumes (a folder whose
// resolved path is "/" or a volume's root).
TInstallDirValidation validateInstallDir(const std::string& dir, const TLoggerRef& logger,
                                         const Platform::IFileSystem& fileSystem,
                                         const Platform::IVolumes& volumes);

}  // namespace Quendo::KuvoOnlineCheck::InstallDirValidation
