/*
 * Tells whether the calling thread is under the ordinary scheduling policy at nice 19, the weakest
 * value.
 */
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/ThreadPriority.h"

namespace Quendo::Testing {

bool currentThreadHasLowestPriority() {
    int policy = 0;
    sched_param param{};
    if (::pthread_getschedparam(::pthread_self(), &policy, &param) != 0) return false;
    // Linux keeps nice per thread, hence the thread id.
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    return policy == SCHED_OTHER && nice == 19;
}

}  // namespace Quendo::Testing
