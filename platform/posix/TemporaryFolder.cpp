/*
 * Takes the temporary folder from TMPDIR, or "/tmp" when that is unset or empty, without trailing
 * slashes.
 */
#include "platform/TemporaryFolder.h"

#include <cstdlib>

namespace Quendo::Platform {

std::string temporaryFolder() {
    const char* value = std::getenv("TMPDIR");
    std::string folder = value != nullptr && *value != '\0' ? value : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Quendo::Platform
