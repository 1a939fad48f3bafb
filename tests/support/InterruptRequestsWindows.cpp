#include "platform/windows/Win32.h"
#include "tests/support/InterruptRequests.h"

namespace Quendo::Testing {
namespace {

// A console that only this process is attached to, so that the events reach no
// other process; made once.
bool ownConsole() {
    static const bool made = (::FreeConsole(), ::AllocConsole() != 0);
    return made;
}

}  // namespace

// Ctrl-C only: wine sends no Ctrl-Break to the processes of a console (group 0).
std::vector<int> interruptRequestKinds() {
    return {CTRL_C_EVENT};
}

bool sendInterruptRequest(int kind) {
    return ownConsole() && ::GenerateConsoleCtrlEvent(static_cast<DWORD>(kind), 0) != 0;
}

}  // namespace Quendo::Testing
