#pragma once
// The JSON writer.
//
// Layout: the root is a JSON object; the top-level object is its member named by its
// unique key. Every object's JSON object starts with "SerialVersionUID" and holds its
// values as members named by the property keys, in writing order; a child object is
// a member named by the child's full unique key. An object array is an array of JSON
// objects: {} for an absent element, else one member named by the element's unique
// key whose value is the element's object. Byte arrays are Base64 strings.
// Answers false for a value or child whose object was never announced, a key or
// member name that is already taken, a non-finite floating-point value (JSON has no
// text for it) and, in writeToStream, text that is not valid UTF-8 or a failing
// stream. Output is UTF-8 without byte-order mark: one line, or indented by two
// spaces per level with the format flag.
// Not thread-safe: one thread at a time.

#include "framework/serialization/JSONFastObjectSerializerBase.h"
#include "framework/serialization/ObjectSerializer.h"

namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializer {

using JSONFastObjectSerializerBase::TJSONFastObjectSerializerBase;
using ObjectSerializer::IObjectSerializer;

class TJSONFastObjectSerializer final : public TJSONFastObjectSerializerBase,
                                        public IObjectSerializer {
public:
    explicit TJSONFastObjectSerializer(bool format = false);

    bool serializeObject(const std::string& parentKey, const std::string& key,
                         std::int64_t serialVersionUID) override;
    bool serializeObject(const std::string& key, std::int64_t serialVersionUID) override;
    bool serializeInteger(const std::string& parentKey, const std::string& key,
                          std::int32_t value) override;
    bool serializeInt64(const std::string& parentKey, const std::string& key,
                        std::int64_t value) override;
    bool serializeString(const std::string& parentKey, const std::string& key,
                         const std::string& value) override;
    bool serializeFloat(const std::string& parentKey, const std::string& key,
                        double value) override;
    bool serializeBoolean(const std::string& parentKey, const std::string& key,
                          bool value) override;
    bool serializeByteArray(const std::string& parentKey, const std::string& key,
                            const std::vector<std::uint8_t>& value) override;
    bool serializeStringArray(const std::string& parentKey, const std::string& key,
                              const std::vector<std::string>& value) override;
    bool serializeObjectArray(const std::string& parentKey, const std::string& key,
                              const std::vector<std::string>& keys,
                              std::int64_t serialVersionUID) override;
    bool writeToStream(std::ostream& stream) override;
    void reset() override;

private:
    bool addObject(const TJSON::json_pointer& parentPlace, const std::string& key,
                   std::int64_t serialVersionUID);
    bool addMember(const std::string& parentKey, const std::string& key, TJSON value);

    TJSON FRoot;
    bool FFormat;
};

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializer
