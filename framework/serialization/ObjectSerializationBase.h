#pragma once
// The mapper between an object graph and a format (INI, JSON, XML).
//
// TObjectSerialization<T> writes an object of the described class T (SerializableClass.h)
// through a format's serializer and rebuilds one through its deserializer. The
// top-level object's key is T's qualified name; a child's key is its parent's key,
// ".", and the property key; the elements of an object array have the keys parent
// key, ".", property key, ".", and their index. Reading an object requires the source
// to hold it with the class's serial version number.
//
// Neither operation raises: every failure (an absent object, a format failure, a
// value that does not fit, a failing stream, memory exhaustion) answers false or
// an absent object. The mapper shares the pair it was given; one operation at a time,
// one thread at a time. Both operations reset the pair first.

#include <cstdint>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <utility>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"
#include "framework/serialization/ObjectDeserializer.h"
#include "framework/serialization/ObjectSerializer.h"
#include "framework/serialization/SerializableClass.h"

namespace Quendo::System::Utils::Serialization::ObjectSerializationBase {

using Lang::Functional::Monads::IOptional;
using Lang::Functional::Monads::TOptional;
using ObjectDeserializer::IObjectDeserializer;
using ObjectSerializer::IObjectSerializer;
using SerializableClass::ESerializationException;
using SerializableClass::SerializableObjectClass;
using SerializableClass::TSerializableClass;

template <typename T>
class TObjectSerialization {
    static_assert(SerializableObjectClass<T>,
                  "the top-level class must derive from ISerializable and have a public "
                  "parameterless constructor");

public:
    // EArgumentNilException "dependency is not assigned" when either is missing.
    TObjectSerialization(std::shared_ptr<IObjectSerializer> serializer,
                         std::shared_ptr<IObjectDeserializer> deserializer)
        : FSerializer(std::move(serializer)), FDeserializer(std::move(deserializer)) {
        if (!FSerializer || !FDeserializer) {
            throw Quendo::System::EArgumentNilException("dependency is not assigned");
        }
    }

    // Writes o and its graph to stream and moves the stream back to position 0. False
    // when o is null or anything fails; the stream may then hold a partial document.
    bool serialize(const std::shared_ptr<T>& o, std::ostream& stream) {
        if (!o) return false;
        try {
            FSerializer->reset();
            if (!SerializableClass::detail::writeTopLevelObject(*FSerializer, *o) ||
                !FSerializer->writeToStream(stream)) {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
        stream.flush();
        if (!stream) return false;
        rewind(stream);
        return true;
    }

    // Reads a document from stream and rebuilds the top-level object; absent when
    // the document is malformed or does not hold a T with T's serial version number.
    IOptional<std::shared_ptr<T>> deserialize(std::istream& stream) {
        try {
            FDeserializer->reset();
            if (!FDeserializer->readFromStream(stream))
                return TOptional<std::shared_ptr<T>>::empty();
            return TOptional<std::shared_ptr<T>>::fromNullable(
                SerializableClass::detail::readTopLevelObject<T>(*FDeserializer));
        } catch (const std::exception&) {
            return TOptional<std::shared_ptr<T>>::empty();
        }
    }

    // True and number when C carries SerialVersionUIDAttribute.
    template <typename C>
    static bool getSerialVersionUID(std::int64_t& number) {
        const auto& description = TSerializableClass<C>::get();
        if (!description.hasSerialVersionUID()) return false;
        number = description.getSerialVersionUID();
        return true;
    }

private:
    // Streams without positions (pipes) are left where they are.
    static void rewind(std::ostream& stream) {
        if (stream.tellp() != std::ostream::pos_type(-1)) stream.seekp(0);
        if (auto* input = dynamic_cast<std::istream*>(&stream)) {
            if (input->tellg() != std::istream::pos_type(-1)) input->seekg(0);
        }
        stream.clear();
    }

    std::shared_ptr<IObjectSerializer> FSerializer;
    std::shared_ptr<IObjectDeserializer> FDeserializer;
};

}  // namespace Quendo::System::Utils::Serialization::ObjectSerializationBase
