#include <cstdlib>

#include "tests/support/SystemNames.h"

namespace Quendo::Testing {

const char* const SYSTEM_DEVICE = "\\\\.\\NUL";
const char* const FILE_BELOW_THE_ROOT = "Windows\\System32\\kernel32.dll";

std::string commonApplicationDataAsNamed() {
    const char* const programData = std::getenv("ProgramData");
    return programData != nullptr ? programData : "";
}

std::vector<std::string> otherRootedPaths() {
    return {"D:\\logs\\app.log", "\\\\server\\share\\app.log", "\\logs\\app.log"};
}

// No Windows name holds a control below space, but DEL and the C1 controls.
const TControlInName BREAK_IN_NAME{"\x7F", "\\177"};
const TControlInName STEER_IN_NAME{"\xC2\x9B", "\\302\\233"};  // CSI

}  // namespace Quendo::Testing
