/*
 * Looks up members of a filter document's objects for the code that builds filters. Each reader
 * goes through member(), which checks the container and turns both a missing key and a null into a
 * null pointer, so the reader itself only picks its default or checks the type.
 */
#include "calculation/filter/JsonFields.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::JsonFields {

using nlohmann::json;

namespace {

const json* member(const json& object, const char* key) {
    requireObject(object);
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const json& value, const char* expected) {
    // 302 is the library's own id for a failed conversion, so these errors look like those of
    // get(); a text under a list key gives "type must be array, but is string".
    throw json::type_error::create(
        302, std::string("type must be ") + expected + ", but is " + value.type_name(), &value);
}

}  // namespace

void requireObject(const json& value) {
    if (!value.is_object()) wrongType(value, "object");
}

bool readBoolean(const json& object, const char* key) {
    const json* value = member(object, key);
    return value != nullptr && value->get<bool>();
}

std::string readString(const json& object, const char* key) {
    const json* value = member(object, key);
    return value == nullptr ? std::string() : value->get<std::string>();
}

const json& readArray(const json& object, const char* key) {
    // Static because the caller receives a reference that must outlive this call.
    static const json empty = json::array();
    const json* value = member(object, key);
    if (value == nullptr) return empty;
    if (!value->is_array()) wrongType(*value, "array");
    return *value;
}

const json& readObject(const json& object, const char* key) {
    static const json empty = json::object();
    const json* value = member(object, key);
    if (value == nullptr) return empty;
    requireObject(*value);
    return *value;
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::JsonFields
