#pragma once
// The current user's folder for temporary files.
//
// Stateless; safe from any thread (the environment is read, never changed).

#include <cstdlib>
#include <string>

namespace Quendo::Platform {

// $TMPDIR when it is set and not empty, else "/tmp"; without a trailing delimiter
// (unless the folder is the root itself). The folder need not exist.
inline std::string temporaryFolder() {
    const char* value = std::getenv("TMPDIR");
    std::string folder = value != nullptr && *value != '\0' ? value : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Quendo::Platform
