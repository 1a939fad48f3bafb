/*
 * Ties the XML writer and reader to the one-call functions of TSerializationHelper, which obtain
 * their mapper through createSerialization.
 */
#pragma once
// Serialization of T as XML (XMLSerializer.h, XMLDeserializer.h); otherwise as
// TSerializationHelper (SerializationHelper.h).

#include <memory>

#include "framework/serialization/SerializationHelper.h"
#include "framework/serialization/XMLDeserializer.h"
#include "framework/serialization/XMLSerializer.h"

namespace Quendo::System::Utils::Serialization::XMLSerialization {

using ObjectSerializationBase::TObjectSerialization;
using SerializationHelper::TSerializationHelper;
using XMLDeserializer::TXMLDeserializer;
using XMLSerializer::TXMLSerializer;

// The class passes itself as TFormat, so the base reaches the static createSerialization below at
// compile time, without a virtual call.
template <typename T>
class TXMLSerialization : public TSerializationHelper<T, TXMLSerialization<T>> {
public:
    // Both objects hold a document of their own, so mappers must not share them between threads.
    static TObjectSerialization<T> createSerialization() {
        return TObjectSerialization<T>(std::make_shared<TXMLSerializer>(),
                                       std::make_shared<TXMLDeserializer>());
    }
};

}  // namespace Quendo::System::Utils::Serialization::XMLSerialization
