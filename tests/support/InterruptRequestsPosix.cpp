/*
 * Raises real signals in the test process by calling kill on its own process id.
 */
#include <signal.h>
#include <unistd.h>

#include "tests/support/InterruptRequests.h"

namespace Quendo::Testing {

std::vector<int> interruptRequestKinds() {
    return {SIGINT, SIGTERM};
}

bool sendInterruptRequest(int kind) {
    return ::kill(::getpid(), kind) == 0;
}

}  // namespace Quendo::Testing
