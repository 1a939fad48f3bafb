#pragma once
// Process-wide singletons built on first use under the static loader lock.
//
// A singleton keeps its value in a TStaticSlot of its unit (a namespace-scope static,
// constant-initialised, so it may be used while other units start up) and obtains it
// with
//     TConstructOnFirstUse::getInstance(slot, [] { return std::make_shared<TThing>(); })
//
// The first caller builds the value, every other caller (on any thread) gets the
// same one; a filled slot is read without a lock. The result is absent when the
// static loader lock cannot be obtained (nothing is built then) or when create
// answers a null reference (the next call tries again); callers turn an absent
// singleton into their own error. An exception thrown by create passes through and
// leaves the slot empty; an empty create raises EArgumentNilException. The value
// lives until the slot is destroyed with its unit at process exit.

#include <system_error>
#include <type_traits>

#include "framework/lang/Monads.h"
#include "framework/lang/Supplier.h"
#include "framework/threading/StaticLoaderLock.h"

namespace Quendo::System::Utils::ConstructOnFirstUse {

using Lang::Functional::Monads::IOptional;
using Lang::Functional::Supplier::ISupplier;
using Lang::Synchronization::StaticLoaderLock::TStaticLoaderLock;
using Lang::Synchronization::StaticLoaderLock::TStaticSlot;

class TConstructOnFirstUse {
public:
    TConstructOnFirstUse() = delete;

    template <typename T>
    static IOptional<T> getInstance(TStaticSlot<T>& slot,
                                    const std::type_identity_t<ISupplier<T>>& create) {
        bool creating = false;
        try {
            return TStaticLoaderLock::getOrBuild(slot, [&]() -> T {
                creating = true;
                if (!create) throw EArgumentNilException("argument ist nil");
                return create();
            });
        } catch (const std::system_error&) {
            // Only the loader lock's own failure (before create runs) means "absent".
            if (creating) throw;
            return IOptional<T>();
        }
    }
};

}  // namespace Quendo::System::Utils::ConstructOnFirstUse
