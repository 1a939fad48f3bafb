#pragma once
// What the JSON writer keeps besides its document: the unique key of every announced
// object mapped to the place of its JSON object in the document, and the Base64
// encoding of byte arrays.
//
// Places are JSON pointers rather than addresses, because adding members to an object
// moves its existing members in memory.
// Not thread-safe: one thread at a time.

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "framework/security/Base64.h"

namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializerBase {

inline constexpr const char* SERIAL_VERSION_UID = "SerialVersionUID";

class TJSONFastObjectSerializerBase {
public:
    using TJSON = nlohmann::ordered_json;

    virtual ~TJSONFastObjectSerializerBase() = default;

protected:
    void clearKeyMapping() { FKeyMapping.clear(); }
    bool isMapped(const std::string& key) const { return FKeyMapping.contains(key); }
    // Records the place of a new object; false when key is taken.
    bool mapKey(const std::string& key, TJSON::json_pointer place);
    // The object of key inside root, or null when key is not mapped.
    TJSON* findObject(TJSON& root, const std::string& key) const;
    const TJSON::json_pointer* findPlace(const std::string& key) const;

    Base64::TBase64Encoding FBase64Encoding;

private:
    std::unordered_map<std::string, TJSON::json_pointer> FKeyMapping;
};

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializerBase
