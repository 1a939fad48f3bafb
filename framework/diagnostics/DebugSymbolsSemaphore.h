#pragma once
// The process-wide lock around the debug-symbol resolver: resolving takes it shared,
// reading the stacks of all threads takes it exclusive, so no thread is interrupted
// for its stack while it resolves symbols.
//
// getInstance answers the one instance of the process, built on first use under the
// static loader lock and never destroyed. Every operation may be called from any thread. The lock
// is reentrant with the rules of TReentrantSRWLock (shared inside exclusive works, exclusive inside
// shared raises ESRWLockException); acquiring raises ESRWLockException when the thread's hold
// counts cannot be had.

#include <memory>

#include "framework/threading/ReentrantLock.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::StackTrace::DebugSymbolsSemaphore {

class QUENDO_CAPABILITY("mutex") IDebugSymbolsSemaphore {
public:
    virtual ~IDebugSymbolsSemaphore() = default;
    virtual void acquireSharedLock() QUENDO_ACQUIRE_SHARED() = 0;
    virtual void releaseSharedLock() QUENDO_RELEASE_SHARED() = 0;
    virtual void acquireExclusiveLock() QUENDO_ACQUIRE() = 0;
    virtual void releaseExclusiveLock() QUENDO_RELEASE() = 0;
};

class QUENDO_CAPABILITY("mutex") TDebugSymbolsSemaphore final : public IDebugSymbolsSemaphore {
public:
    TDebugSymbolsSemaphore() = default;
    TDebugSymbolsSemaphore(const TDebugSymbolsSemaphore&) = delete;
    TDebugSymbolsSemaphore& operator=(const TDebugSymbolsSemaphore&) = delete;

    static std::shared_ptr<IDebugSymbolsSemaphore> getInstance();

    void acquireSharedLock() override QUENDO_ACQUIRE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FLock.acquireShared();
    }
    void releaseSharedLock() override QUENDO_RELEASE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FLock.releaseShared();
    }
    void acquireExclusiveLock() override QUENDO_ACQUIRE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FLock.acquireExclusive();
    }
    void releaseExclusiveLock() override QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FLock.releaseExclusive();
    }

private:
    Synchronization::SRWLock::ReentrantLock::TReentrantSRWLock FLock;
};

}  // namespace Quendo::System::Lang::StackTrace::DebugSymbolsSemaphore
