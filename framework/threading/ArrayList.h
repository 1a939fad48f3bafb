#pragma once
// A copy-on-write list for sequences that are read or enumerated very often from
// several threads and changed rarely (the members of a logger container, the
// registry of per-thread maps).
//
// Every write copies the current array, changes the copy and publishes it as one
// new snapshot; a published snapshot is never changed again. Every read takes the
// current snapshot once, so it sees the whole state before or after a write, never
// a partial one. What readers return (toArray, an enumerator) is unaffected by
// later writes: arrays are copies, and an enumerator shares the immutable snapshot
// it was made from.
//
// Errors: setItem and get with an index not below size raise ERangeError
// "Range check error"; setItem then publishes nothing.
//
// Thread safety: every operation may be called from any thread at any time.
// FMutex serialises writers; readers never take it. FArray (the snapshot holder)
// has its own short lock, always taken after FMutex. While FMutex is held a write
// calls no user code but the copying of elements; the snapshot it replaces is let
// go after FMutex. An enumerator is for one thread at a time.
//
// Costs: a write copies the array; size, isEmpty, get and GetEnumerator copy one
// reference under a shared hold; toArray copies the array.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/GenericArrayEnumerable.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/InterfaceReference.h"

namespace Quendo::System::Threading::COW::ArrayList {

using Lang::GenericArrayEnumerable::IGenericEnumerable;
using Lang::GenericArrayEnumerable::IGenericEnumerator;

template <typename T>
class ICOWArrayList : public IGenericEnumerable<T> {
public:
    // Appends.
    virtual void add(T item) = 0;
    // Appends every element in order; an empty array changes nothing.
    virtual void addAll(const std::vector<T>& array) = 0;
    // Replaces the contents by the elements of array in one write.
    virtual void clearAndAddAll(const std::vector<T>& array) = 0;
    virtual T get(std::size_t i) const = 0;
    virtual void setItem(std::size_t i, T item) = 0;
    virtual void clear() = 0;
    // The elements before the write, and an empty list after it; no other writer
    // comes in between.
    virtual std::vector<T> clearAndGet() = 0;
    virtual std::size_t size() const = 0;
    virtual bool isEmpty() const = 0;
    virtual std::vector<T> toArray() const = 0;
};

template <typename T>
class TCOWArrayList final : public ICOWArrayList<T> {
public:
    TCOWArrayList() : FArray(std::make_shared<const TWrappedArray>()) {}

    static std::shared_ptr<ICOWArrayList<T>> Create() { return std::make_shared<TCOWArrayList>(); }

    std::shared_ptr<IGenericEnumerator<T>> GetEnumerator() const override {
        return std::make_shared<Lang::GenericArrayEnumerable::TGenericArrayEnumerator<T>>(
            FArray.getValue());
    }

    void add(T item) override {
        write([&](TWrappedArray& array) { array.push_back(std::move(item)); });
    }
    void addAll(const std::vector<T>& array) override {
        if (array.empty()) return;
        write([&](TWrappedArray& next) { next.insert(next.end(), array.begin(), array.end()); });
    }
    void clearAndAddAll(const std::vector<T>& array) override {
        replace(std::make_shared<const TWrappedArray>(array));
    }

    T get(std::size_t i) const override {
        const auto snapshot = FArray.getValue();
        checkIndex(*snapshot, i);
        return (*snapshot)[i];
    }
    void setItem(std::size_t i, T item) override {
        write([&](TWrappedArray& array) {
            checkIndex(array, i);
            array[i] = std::move(item);
        });
    }

    void clear() override { replace(std::make_shared<const TWrappedArray>()); }
    std::vector<T> clearAndGet() override {
        return *replace(std::make_shared<const TWrappedArray>());
    }

    std::size_t size() const override { return FArray.getValue()->size(); }
    bool isEmpty() const override { return FArray.getValue()->empty(); }
    std::vector<T> toArray() const override { return *FArray.getValue(); }

private:
    // One snapshot.
    using TWrappedArray = std::vector<T>;
    using TMutex = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
    using TGuard = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

    static void checkIndex(const TWrappedArray& array, std::size_t i) {
        if (i >= array.size()) throw Quendo::System::ERangeError("Range check error");
    }

    // Copies the current snapshot, applies change to the copy and publishes it.
    // When change throws, nothing is published.
    template <typename Change>
    void write(Change&& change) {
        std::shared_ptr<const TWrappedArray> previous;  // released after FMutex
        TGuard hold(FMutex);
        previous = FArray.getValue();
        auto next = std::make_shared<TWrappedArray>(*previous);
        change(*next);
        FArray.setValue(std::move(next));
    }

    // Publishes next without looking at the current contents; answers the snapshot
    // it replaced.
    std::shared_ptr<const TWrappedArray> replace(std::shared_ptr<const TWrappedArray> next) {
        TGuard hold(FMutex);
        auto previous = FArray.getValue();
        FArray.setValue(std::move(next));
        return previous;
    }

    TMutex FMutex;
    Lang::Synchronization::InterfaceReference::TSynchronizedInterfaceRef<const TWrappedArray>
        FArray;
};

}  // namespace Quendo::System::Threading::COW::ArrayList
