#pragma once
// What the framework needs to know about the running process.
//
// Stateless; safe from any thread.

#include <string>

namespace Quendo::Platform {

// The full path of the running program's executable as the system reports it (on
// Linux the target of /proc/self/exe), of any length. Empty when the system cannot
// tell it.
std::string executablePath();

}  // namespace Quendo::Platform
