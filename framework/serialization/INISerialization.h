/*
 * Supplies the INI serializer and deserializer as the pair that the helper base works with for T.
 * The class passes itself to the base as a template argument, so the base can reach
 * createSerialization without a virtual call.
 */
#pragma once
// Serialization of T as INI (INISerializer.h, INIDeserializer.h); otherwise as
// TSerializationHelper (SerializationHelper.h).

#include <memory>

#include "framework/serialization/INIDeserializer.h"
#include "framework/serialization/INISerializer.h"
#include "framework/serialization/SerializationHelper.h"

namespace Quendo::System::Utils::Serialization::INISerialization {

using INIDeserializer::TINIDeserializer;
using INISerializer::TINISerializer;
using ObjectSerializationBase::TObjectSerialization;
using SerializationHelper::TSerializationHelper;

template <typename T>
class TINISerialization : public TSerializationHelper<T, TINISerialization<T>> {
public:
    // Each call makes a new serializer and deserializer, so two results share no INI document.
    static TObjectSerialization<T> createSerialization() {
        return TObjectSerialization<T>(std::make_shared<TINISerializer>(),
                                       std::make_shared<TINIDeserializer>());
    }
};

}  // namespace Quendo::System::Utils::Serialization::INISerialization
