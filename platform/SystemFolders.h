#pragma once
// Where the system keeps the current user's well-known folders and the data that
// applications share between all users.
//
// Stateless; safe from any thread (the environment is read, never changed).

#include <cstdint>
#include <string>

namespace Quendo::Platform {

enum class eKnownFolder { PICTURES, DESKTOP, DOCUMENTS, DOWNLOADS, MUSIC, VIDEOS };

// The path of one of the current user's well-known folders, without a trailing
// delimiter; the folder need not exist. On POSIX these are the XDG user folders: the
// entry of "user-dirs.dirs" in $XDG_CONFIG_HOME (else ~/.config) when it names one,
// else the usual folder below the home folder ("Pictures", "Desktop", "Documents",
// "Downloads", "Music", "Videos"). False with error set when the home folder is
// unknown (ERROR_PATH_NOT_FOUND) or folder is no member of the enumeration
// (ERROR_INVALID_PARAMETER).
bool knownFolderPath(eKnownFolder folder, std::string& path, std::uint32_t& error);

// The folder for application data shared by all users, without a trailing delimiter
// ("/var/lib" on POSIX).
std::string commonApplicationDataFolder();

}  // namespace Quendo::Platform
