#pragma once
// Enumerator over a snapshot array. The enumerator shares ownership of the array,
// so it stays valid while the collection that produced the snapshot changes.
// One enumerator is used by one thread at a time.

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Lang::GenericArrayEnumerable {

template <typename T>
class IGenericEnumerator {
public:
    virtual ~IGenericEnumerator() = default;
    // Advances; true while positioned on an element.
    virtual bool MoveNext() = 0;
    // The current element; ERangeError before the first MoveNext or after the end.
    virtual const T& GetCurrent() const = 0;
    // Back to before the first element.
    virtual void Reset() = 0;
};

template <typename T>
class IGenericEnumerable {
public:
    virtual ~IGenericEnumerable() = default;
    virtual std::shared_ptr<IGenericEnumerator<T>> GetEnumerator() const = 0;
};

template <typename T>
class TGenericArrayEnumerator final : public IGenericEnumerator<T> {
public:
    using Array = std::shared_ptr<const std::vector<T>>;

    explicit TGenericArrayEnumerator(Array arr)
        : FArray(std::move(arr)),
          FLength(FArray ? static_cast<std::ptrdiff_t>(FArray->size()) : 0) {}

    bool MoveNext() override {
        if (FIdx < FLength) ++FIdx;
        return FIdx < FLength;
    }
    const T& GetCurrent() const override {
        if (FIdx < 0 || FIdx >= FLength) throw Quendo::System::ERangeError("Range check error");
        return (*FArray)[static_cast<std::size_t>(FIdx)];
    }
    void Reset() override { FIdx = -1; }

private:
    Array FArray;
    std::ptrdiff_t FIdx = -1;
    std::ptrdiff_t FLength;
};

}  // namespace Quendo::System::Lang::GenericArrayEnumerable
