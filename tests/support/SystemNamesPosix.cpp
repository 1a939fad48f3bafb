/*
 * Gives the POSIX values of the names that differ between the systems.
 */
#include "tests/support/SystemNames.h"

namespace Quendo::Testing {

const char* const SYSTEM_DEVICE = "/dev/full";
const char* const FILE_BELOW_THE_ROOT = "etc/passwd";

std::string commonApplicationDataAsNamed() {
    return "/var/lib";
}

std::vector<std::string> otherRootedPaths() {
    return {};
}

const TControlInName BREAK_IN_NAME{"\n", "\\n"};
// Shown in octal: 0x1B is 27, which is 033.
const TControlInName STEER_IN_NAME{"\x1B", "\\033"};

}  // namespace Quendo::Testing
