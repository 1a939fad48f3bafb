/*
 * Pairs the JSON writer and reader into one mapper for a class T. Every function taking a format
 * flag builds a new mapper through createSerialization, so two such calls share no document or key
 * mapping.
 */
#pragma once
// Serialization of T as JSON (JSONFastObjectSerializer.h, JSONFastObjectDeserializer.h).
// The plain writing functions produce one line; those with format = true indent the
// document. Otherwise as TSerializationHelper (SerializationHelper.h).

#include <memory>
#include <ostream>
#include <string>

#include "framework/serialization/JSONFastObjectDeserializer.h"
#include "framework/serialization/JSONFastObjectSerializer.h"
#include "framework/serialization/SerializationHelper.h"

namespace Quendo::System::Utils::Serialization::JSONSerialization {

using JSONFastObjectDeserializer::TJSONFastObjectDeserializer;
using JSONFastObjectSerializer::TJSONFastObjectSerializer;
using ObjectSerializationBase::TObjectSerialization;
using SerializationHelper::TSerializationHelper;

// The class passes itself to its base, which can thereby reach its static functions at compile
// time. The using declarations keep the base's overloads visible; the functions of the same names
// below would otherwise hide them.
template <typename T>
class TJSONSerialization : public TSerializationHelper<T, TJSONSerialization<T>> {
    using Base = TSerializationHelper<T, TJSONSerialization<T>>;

public:
    using Base::serialize;
    using Base::serializeToFile;
    using Base::serializeToStream;

    static std::string serialize(const std::shared_ptr<T>& o, bool format) {
        auto serialization = createSerialization(format);
        return Base::serializeWith(serialization, o);
    }
    // After success a stream with positions stands at 0 again, so a second call on it overwrites
    // the first document instead of appending.
    static bool serializeToStream(const std::shared_ptr<T>& o, std::ostream& stream, bool format) {
        return createSerialization(format).serialize(o, stream);
    }
    static bool serializeToFile(const std::shared_ptr<T>& o, const std::string& path, bool format) {
        auto serialization = createSerialization(format);
        return Base::serializeToFileWith(serialization, o, path);
    }

    // The flag reaches only the writer; the reader is built without it.
    static TObjectSerialization<T> createSerialization(bool format = false) {
        return TObjectSerialization<T>(std::make_shared<TJSONFastObjectSerializer>(format),
                                       std::make_shared<TJSONFastObjectDeserializer>());
    }
};

}  // namespace Quendo::System::Utils::Serialization::JSONSerialization
