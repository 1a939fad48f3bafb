#pragma once
// Where the system keeps the logs of the current user's programs; a program keeps
// its own in a folder of its name below it.
//
// Stateless; safe from any thread (the environment is read, never changed).

#include <string>

namespace Quendo::Platform {

// The folder, without a trailing delimiter; it need not exist. On POSIX
// "/var/log" for the administrator, else $XDG_STATE_HOME when it is an absolute
// path, else ".local/state" below the home folder. (Windows: the user's local
// application data.) Empty when no home folder is known.
std::string logFolder();

}  // namespace Quendo::Platform
