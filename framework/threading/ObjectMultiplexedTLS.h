#pragma once
// Managed thread-local objects (BaseObjectTLS.h) over a multiplexed slot of their
// own (MultiplexedTLS.h), so any number of them share one thread key: the kind to
// use for objects made in numbers, such as the hold counts of every reentrant lock.
//
// TMultiplexedThreadLocalArbitraryObject makes each thread's object with a
// supplier, TMultiplexedThreadLocalObject with T's parameterless constructor.
// Ownership, errors and thread safety as for TThreadLocalManagedObjectEx; after
// finalize, getValue raises "Instance is already finalized".

#include <memory>
#include <utility>

#include "framework/threading/BaseObjectTLS.h"
#include "framework/threading/MultiplexedTLS.h"

namespace Quendo::System::Windows::ThreadLocalStorage::ObjectMultiplexedTLS {

using BaseObjectTLS::ISupplier;

template <typename T>
class TMultiplexedThreadLocalArbitraryObject final
    : public BaseObjectTLS::TSuppliedThreadLocalManagedObject<T> {
public:
    // A null supplier raises EArgumentNilException "supplier is not assigned".
    explicit TMultiplexedThreadLocalArbitraryObject(ISupplier<std::shared_ptr<T>> supplier)
        : BaseObjectTLS::TSuppliedThreadLocalManagedObject<T>(
              std::make_shared<MultiplexedTLS::TMultiplexedThreadLocalStorage>(),
              std::move(supplier)) {}
};

template <typename T>
class TMultiplexedThreadLocalObject final
    : public BaseObjectTLS::TZeroArgThreadLocalManagedObject<T> {
public:
    TMultiplexedThreadLocalObject()
        : BaseObjectTLS::TZeroArgThreadLocalManagedObject<T>(
              std::make_shared<MultiplexedTLS::TMultiplexedThreadLocalStorage>()) {}
};

}  // namespace Quendo::System::Windows::ThreadLocalStorage::ObjectMultiplexedTLS
