// A program whose reentrant locks live in static objects, for
// ReentrantLockAtExitTest: it uses them as the mode given as its argument says and
// ends; the process must then end normally, whatever order the statics are
// destroyed in. The service, built first and so destroyed last, writes "locks
// destroyed" once its own lock is gone, so a program that ends before that is
// noticed.
//
//   used    the locks are used from the main thread and from another thread,
//           and main returns
//   exit    the same, then exit is called below main
//   unused  the locks are made but never used
//   worker  a thread that used the locks waits while main returns, then uses the
//           service's lock once more and ends while the statics are destroyed

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/threading/ReentrantLock.h"
#include "platform/StandardOutput.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock::TReentrantSRWLock;

void useNested(TReentrantSRWLock& lock) {
    lock.acquireExclusive();
    lock.acquireShared();
    lock.acquireExclusive();
    lock.releaseExclusive();
    lock.releaseShared();
    lock.releaseExclusive();
    lock.acquireShared();
    lock.acquireShared();
    lock.releaseShared();
    lock.releaseShared();
}

// A service kept for the whole process. It is built before anything touches
// thread-local storage and makes its lock only when asked, so it is destroyed
// after every static object built on the way (the thread-local state among
// them, were that ever destroyed); it ends its worker thread in its destructor.
class TService {
public:
    TService() = default;
    TService(const TService&) = delete;
    TService& operator=(const TService&) = delete;
    ~TService() {
        if (FWorker.joinable()) {
            {
                const std::lock_guard hold(FStopMutex);
                FStop = true;
            }
            FStopRequested.notify_one();
            FWorker.join();
        }
        FLock.reset();
        static constexpr char DONE[] = "locks destroyed\n";
        Quendo::Platform::TStandardOutputBuffer out(false);
        std::uint32_t error = 0;
        if (out.sputn(DONE, sizeof DONE - 1) != sizeof DONE - 1 || !out.finish(error)) {
            std::_Exit(3);
        }
    }

    TReentrantSRWLock& lock() {
        if (!FLock) FLock = std::make_unique<TReentrantSRWLock>();
        return *FLock;
    }

    // Starts a thread that runs first, waits until it has run, and leaves it
    // waiting to use the lock once more before it ends.
    void startWorker(void (*first)()) {
        Quendo::Testing::TLatch used(1);
        FWorker = std::thread([this, first, &used] {
            first();
            used.count_down();
            std::unique_lock hold(FStopMutex);
            FStopRequested.wait(hold, [this] { return FStop; });
            useNested(lock());
        });
        used.wait();
    }

private:
    std::unique_ptr<TReentrantSRWLock> FLock;
    std::thread FWorker;
    std::mutex FStopMutex;
    std::condition_variable FStopRequested;
    bool FStop = false;
};

TService service;
TReentrantSRWLock namespaceLock;

TReentrantSRWLock& functionLock() {
    static TReentrantSRWLock lock;
    return lock;
}

void useAll() {
    useNested(service.lock());
    useNested(namespaceLock);
    useNested(functionLock());
}

void useOnTwoThreads() {
    useAll();
    std::thread(useAll).join();
}

[[noreturn]] void exitBelowMain() {
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const char* mode = argv[1];
    if (std::strcmp(mode, "used") == 0) {
        useOnTwoThreads();
    } else if (std::strcmp(mode, "exit") == 0) {
        useOnTwoThreads();
        exitBelowMain();
    } else if (std::strcmp(mode, "unused") == 0) {
        service.lock();
        functionLock();
    } else if (std::strcmp(mode, "worker") == 0) {
        service.startWorker(useAll);
    } else {
        return 2;
    }
    return 0;
}
