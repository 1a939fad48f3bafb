#pragma once
// A reference-counted owner of one object: Create takes ownership, Invoke answers the
// object, and the object is freed with the last reference. An empty owner (default
// constructed, or assigned {}) owns nothing.
//
// Copies may be held by several threads; the object itself is not made thread-safe.

#include <memory>

namespace Quendo::System::Lang::SmartPointer {

template <typename T>
class TSmartPtr {
public:
    TSmartPtr() = default;

    static TSmartPtr Create(T* value) { return TSmartPtr(std::shared_ptr<T>(value)); }
    // The owned object; undefined for an empty owner.
    T& Invoke() const { return *FValue; }
    explicit operator bool() const noexcept { return FValue != nullptr; }

private:
    explicit TSmartPtr(std::shared_ptr<T> value) : FValue(std::move(value)) {}

    std::shared_ptr<T> FValue;
};

}  // namespace Quendo::System::Lang::SmartPointer
