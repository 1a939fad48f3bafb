#pragma once
// The JSON reader (layout in JSONFastObjectSerializer.h).
//
// readFromStream parses UTF-8 JSON (a byte-order mark is skipped) and indexes every
// member whose value is a JSON object under the member's name, anywhere in the
// document (inside arrays too). It answers false for malformed JSON, a root that is
// not an object, a member name that occurs twice within one object, and an
// object-valued member name that occurs twice anywhere in the document.
// deserializeObject finds an object by its key alone; its "SerialVersionUID" is 0 when
// missing and matches nothing when it is not an integer.
// Value requests: an object that is not indexed gives the zero value, a missing member
// the default; a member of another JSON kind gives the default (texts are never taken
// as numbers, nor numbers as texts). Integers outside the requested range give the
// default; a floating-point number read as a 64-bit integer is cut toward zero. A text
// array with a non-text element, a byte array that is not Base64 and an object array
// element that is not {} or {key: object of the expected serial version number}
// answer false.
// Not thread-safe: one thread at a time.

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "framework/security/Base64.h"
#include "framework/serialization/ObjectDeserializer.h"

namespace Quendo::System::Utils::Serialization::JSONFastObjectDeserializer {

using ObjectDeserializer::IObjectDeserializer;

class TJSONFastObjectDeserializer final : public IObjectDeserializer {
public:
    bool deserializeObject(const std::string& parentKey, const std::string& key,
                           std::int64_t serialVersionUID) override;
    bool deserializeObject(const std::string& key, std::int64_t serialVersionUID) override;
    bool deserializeInteger(const std::string& parentKey, const std::string& key,
                            std::int32_t& value, std::int32_t defaultValue) override;
    bool deserializeInt64(const std::string& parentKey, const std::string& key, std::int64_t& value,
                          std::int64_t defaultValue) override;
    bool deserializeString(const std::string& parentKey, const std::string& key, std::string& value,
                           const std::string& defaultValue) override;
    bool deserializeFloat(const std::string& parentKey, const std::string& key, double& value,
                          double defaultValue) override;
    bool deserializeBoolean(const std::string& parentKey, const std::string& key, bool& value,
                            bool defaultValue) override;
    bool deserializeByteArray(const std::string& parentKey, const std::string& key,
                              std::vector<std::uint8_t>& value,
                              const std::vector<std::uint8_t>& defaultValue) override;
    bool deserializeStringArray(const std::string& parentKey, const std::string& key,
                                std::vector<std::string>& value,
                                const std::vector<std::string>& defaultValue) override;
    bool deserializeObjectArray(const std::string& parentKey, const std::string& key,
                                std::int64_t serialVersionUID, std::vector<std::string>& keys,
                                const std::vector<std::string>& defaultKeys) override;
    bool readFromStream(std::istream& stream) override;
    void reset() override;

private:
    using TJSON = nlohmann::json;

    enum class eLookup { NO_OBJECT, NO_MEMBER, FOUND };

    eLookup findMember(const std::string& parentKey, const std::string& key,
                       const TJSON*& member) const;
    // Sets value to the zero value or the default; the member when it exists.
    template <typename V>
    const TJSON* lookup(const std::string& parentKey, const std::string& key, V& value,
                        const V& defaultValue) const;
    bool hasObject(const std::string& key, std::int64_t serialVersionUID) const;
    bool buildIndex();

    TJSON FRoot;
    // Unique key -> the object's JSON object inside FRoot, which is not changed while
    // it is indexed.
    std::unordered_map<std::string, const TJSON*> FKeyMapping;
    Base64::TBase64Encoding FBase64Encoding;
};

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectDeserializer
