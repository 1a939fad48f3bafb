// Not built: the test thread_safety_analysis_rejects_violations compiles it and
// expects clang's analysis to report each violation below, in this order.
#include "framework/threading/Mutex.h"

namespace {

using Quendo::System::Lang::Synchronization::TMutex;
using Quendo::System::Lang::Synchronization::TMutexGuard;

struct TCounter {
    TMutex lock;
    int count QUENDO_GUARDED_BY(lock) = 0;

    void incrementLocked() QUENDO_REQUIRES(lock) { ++count; }

    void writeWithoutLock() { count = 1; }
    int readAfterEarlyUnlock() {
        TMutexGuard guard(lock);
        guard.unlock();
        return count;
    }
    void callWithoutLock() { incrementLocked(); }
};

}  // namespace

int main() {
    TCounter counter;
    counter.writeWithoutLock();
    counter.callWithoutLock();
    return counter.readAfterEarlyUnlock();
}
