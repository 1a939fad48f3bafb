#pragma once
// Reading the members of a filter document's JSON objects.
//
// A member that is missing or null reads as false, an empty text or an empty list. A
// member of another JSON type raises the JSON reader's type error
// (nlohmann::json::type_error), as does an object expected where something else is.

#include <nlohmann/json.hpp>
#include <string>

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::JsonFields {

// Raises nlohmann::json::type_error unless value is an object.
void requireObject(const nlohmann::json& value);

bool readBoolean(const nlohmann::json& object, const char* key);
std::string readString(const nlohmann::json& object, const char* key);
// The array member, or an empty array.
const nlohmann::json& readArray(const nlohmann::json& object, const char* key);
// The object member, or an empty object.
const nlohmann::json& readObject(const nlohmann::json& object, const char* key);

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::JsonFields
