#pragma once
// Interrupt requests sent to the own process as the system sends them: SIGINT and
// SIGTERM on POSIX, Ctrl-C through the process's console on Windows
// (a console of its own is made for it first, as under a test runner the process
// has none to receive them). Delivered asynchronously on Windows.

#include <vector>

namespace Quendo::Testing {

// The kinds of request, each a signal number or a console control event.
std::vector<int> interruptRequestKinds();

// Sends a request of the given kind to this process; false when it cannot be sent.
bool sendInterruptRequest(int kind);

}  // namespace Quendo::Testing
