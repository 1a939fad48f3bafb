#pragma once
// The marker and the attributes that steer the object serialization.
//
// - ISerializable: classes deriving from it may be the type of an object property or
//   the element type of an object-array property. It has no operations.
// - TransientAttribute, SerializationAttribute: passed with a property when its class
//   is described (SerializableClass.h); the first leaves the property out, the second
//   replaces the property's name as its key.
// - SerialVersionUIDAttribute: passed for the class itself; a class without it has the
//   serial version number 0.
// All are immutable values, safe to share between threads.

#include <cstdint>
#include <string>
#include <utility>

namespace Quendo::System::Utils::Serialization::SerializationAttributes {

class ISerializable {
public:
    virtual ~ISerializable() = default;
};

class TransientAttribute {};

class SerializationAttribute {
public:
    explicit SerializationAttribute(std::string key) : FKey(std::move(key)) {}
    const std::string& getKey() const noexcept { return FKey; }

private:
    std::string FKey;
};

class SerialVersionUIDAttribute {
public:
    explicit constexpr SerialVersionUIDAttribute(std::int64_t serialVersionUID) noexcept
        : FSerialVersionUID(serialVersionUID) {}
    constexpr std::int64_t getSerialVersionUID() const noexcept { return FSerialVersionUID; }

private:
    std::int64_t FSerialVersionUID;
};

}  // namespace Quendo::System::Utils::Serialization::SerializationAttributes
