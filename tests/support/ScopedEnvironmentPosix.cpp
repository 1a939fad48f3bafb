/*
 * Reads and changes the process environment through the C library.
 */
#include <stdlib.h>

#include "tests/support/ScopedEnvironment.h"

namespace Quendo::Testing {

const char* const TEMPORARY_FOLDER_VARIABLE = "TMPDIR";

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

std::optional<std::string> getEnvironment(const std::string& name) {
    const char* value = ::getenv(name.c_str());
    // An unset variable gives nullopt, one set to nothing an empty string, so a restore can tell
    // the two apart.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace Quendo::Testing
