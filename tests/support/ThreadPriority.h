#pragma once
// What the system reports of the calling thread's scheduling priority.

namespace Quendo::Testing {

// Whether the calling thread runs at the lowest ordinary priority: on POSIX the
// ordinary time-sharing policy at nice 19, on Windows THREAD_PRIORITY_LOWEST.
bool currentThreadHasLowestPriority();

}  // namespace Quendo::Testing
