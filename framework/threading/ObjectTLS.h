#pragma once
// A managed thread-local object (BaseObjectTLS.h) over a thread key of its own
// (TLS.h): each thread's object comes from the supplier given to the constructor.
// Suits process-wide variables; every instance uses one of the system's limited
// thread keys, so objects made in numbers use the multiplexed kinds
// (ObjectMultiplexedTLS.h) instead.
//
// Ownership, errors and thread safety as for TSuppliedThreadLocalManagedObject.

#include <memory>
#include <utility>

#include "framework/threading/BaseObjectTLS.h"
#include "framework/threading/TLS.h"

namespace Quendo::System::Windows::ThreadLocalStorage::ObjectTLS {

using BaseObjectTLS::ISupplier;

template <typename T>
class TThreadLocalArbitraryObject final
    : public BaseObjectTLS::TSuppliedThreadLocalManagedObject<T> {
public:
    // A null supplier raises EArgumentNilException "supplier is not assigned".
    explicit TThreadLocalArbitraryObject(ISupplier<std::shared_ptr<T>> supplier)
        : BaseObjectTLS::TSuppliedThreadLocalManagedObject<T>(
              std::make_shared<TLS::TThreadLocalStorage>(), std::move(supplier)) {}
};

}  // namespace Quendo::System::Windows::ThreadLocalStorage::ObjectTLS
