#pragma once
// The current user's folder for temporary files.
//
// Stateless; safe from any thread (the environment is read, never changed).

#include <string>

namespace Quendo::Platform {

// $TMPDIR when it is set and not empty, else "/tmp"; without a trailing delimiter
// (unless the folder is the root itself). The folder need not exist.
std::string temporaryFolder();

}  // namespace Quendo::Platform
