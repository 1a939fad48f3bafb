#pragma once
// The snapshot holder of the copy-on-write collections: one shared reference that
// readers copy out and writers replace.
//
// getValue copies the current reference under a shared hold of FSRWLock, so the
// reader keeps that object alive for as long as it holds the copy; setValue swaps
// in a new reference under the exclusive hold. The previous object is released
// after the hold ends (or later, by its last reader), so no destructor runs under
// the lock. The holder never looks at or changes the referenced object.
//
// Thread safety: getValue and setValue may be called from any number of threads at
// once; each holds FSRWLock only for the reference copy or swap. FValue is guarded
// by FSRWLock. The holder is owned by its collection and is not copyable.

#include <memory>
#include <utility>

#include "framework/threading/Lock.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::Synchronization::InterfaceReference {

template <typename T>
class TSynchronizedInterfaceRef final {
public:
    // Holds no object: getValue answers an empty reference until setValue.
    TSynchronizedInterfaceRef() = default;
    explicit TSynchronizedInterfaceRef(std::shared_ptr<T> value) : FValue(std::move(value)) {}
    TSynchronizedInterfaceRef(const TSynchronizedInterfaceRef&) = delete;
    TSynchronizedInterfaceRef& operator=(const TSynchronizedInterfaceRef&) = delete;

    std::shared_ptr<T> getValue() const {
        FSRWLock.acquireShared();
        std::shared_ptr<T> value = FValue;
        FSRWLock.releaseShared();
        return value;
    }

    void setValue(std::shared_ptr<T> value) {
        FSRWLock.acquireExclusive();
        FValue.swap(value);
        FSRWLock.releaseExclusive();
        // value now holds the previous object and lets go of it here.
    }

private:
    std::shared_ptr<T> FValue QUENDO_GUARDED_BY(FSRWLock);
    mutable SRWLock::Lock::TSRWLock FSRWLock;
};

}  // namespace Quendo::System::Lang::Synchronization::InterfaceReference
