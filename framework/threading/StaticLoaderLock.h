#pragma once
// The static loader lock: builds the process-wide value of a slot once, whichever
// thread asks first, and shares it with every thread afterwards.
//
// Lazily created singletons keep their value in a TStaticSlot (a namespace-scope
// or function-local static of their unit) and obtain it with
//     TStaticLoaderLock::getOrBuild(slot, [] { return std::make_shared<TThing>(); })
//
// Thread safety and cost: a filled slot is read without any lock (one acquire load).
// Builds are serialised by one process-wide recursive mutex shared by every slot,
// so two threads asking for the same empty slot at the same time build it once and
// both get the same value. The mutex is recursive because a build may itself obtain
// other singletons through the lock (it must not ask for its own slot). A slot goes
// from empty to filled once and then never changes until it is destroyed with its
// unit at process exit.
//
// The mutex is process-wide as long as kuvo_threading is linked once into the
// process (static libraries linked into the one executable).

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"
#include "framework/lang/Supplier.h"

namespace Quendo::System::Lang::Synchronization::StaticLoaderLock {

using Functional::Monads::IOptional;
using Functional::Monads::TOptional;
using Functional::Supplier::ISupplier;

class TStaticLoaderLock;

// A process-wide optional value that starts absent and is filled at most once by
// the static loader lock. Not copyable. Constant-initialised when T's default
// construction is (shared pointers, numbers), so such a slot may be a namespace-scope
// static used during the start-up of other units.
template <typename T>
class TStaticSlot {
public:
    constexpr TStaticSlot() = default;
    TStaticSlot(const TStaticSlot&) = delete;
    TStaticSlot& operator=(const TStaticSlot&) = delete;

    // True once the slot holds its value. Lock-free.
    bool isFilled() const noexcept { return FFilled.load(std::memory_order_acquire); }
    // The value when filled, else absent. Lock-free.
    IOptional<T> getValue() const { return isFilled() ? FValue : IOptional<T>(); }

private:
    friend class TStaticLoaderLock;

    std::atomic<bool> FFilled{false};
    // Written once, under the static loader lock, before FFilled is set; read only
    // after FFilled has been seen set.
    IOptional<T> FValue;
};

class TStaticLoaderLock {
public:
    TStaticLoaderLock() = delete;

    // The slot's value, building it first when the slot is empty:
    // 1. A filled slot answers its value; no lock is taken and build is not looked at.
    // 2. Otherwise, holding the process-wide loader mutex: when the slot was filled
    //    meanwhile, its value; else build is called and its result stored. A null
    //    result (empty shared_ptr, empty function, null pointer) leaves the slot
    //    empty and answers absent; the next call builds again.
    // An empty build function raises EArgumentNilException "argument ist nil" when it
    // must be called. An exception raised by build passes through; the slot stays
    // empty and the mutex is released.
    // T is taken from the slot alone, so a lambda may be passed as build.
    template <typename T>
    static IOptional<T> getOrBuild(TStaticSlot<T>& slot,
                                   const std::type_identity_t<ISupplier<T>>& build);

private:
    // The one mutex of the process under which slots are built.
    static std::recursive_mutex& loaderMutex() noexcept;
};

template <typename T>
IOptional<T> TStaticLoaderLock::getOrBuild(TStaticSlot<T>& slot,
                                           const std::type_identity_t<ISupplier<T>>& build) {
    if (slot.isFilled()) return slot.FValue;

    const std::lock_guard<std::recursive_mutex> hold(loaderMutex());
    if (!slot.FFilled.load(std::memory_order_relaxed)) {
        if (!build) throw EArgumentNilException("argument ist nil");
        IOptional<T> value = TOptional<T>::fromNullable(build());
        if (!value.isPresent()) return value;
        slot.FValue = std::move(value);
        slot.FFilled.store(true, std::memory_order_release);
    }
    return slot.FValue;
}

}  // namespace Quendo::System::Lang::Synchronization::StaticLoaderLock
