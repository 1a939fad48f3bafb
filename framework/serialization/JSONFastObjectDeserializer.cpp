/*
 * Parses a JSON document into FRoot and answers requests through FKeyMapping, an index from object
 * key to the object inside that tree. readFromStream has to succeed first, as without it the index
 * is empty and no object is found. The value methods share lookup, which settles the fallback
 * value before they look at the member's kind. The index holds pointers into FRoot, so the two are
 * filled and cleared together.
 */
#include "framework/serialization/JSONFastObjectDeserializer.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/serialization/JSONFastObjectSerializerBase.h"

namespace Quendo::System::Utils::Serialization::JSONFastObjectDeserializer {

using JSONFastObjectSerializerBase::SERIAL_VERSION_UID;

namespace {

// A JSON integer within the signed 64-bit range.
bool integerValue(const nlohmann::json& value, std::int64_t& number) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this case comes first. 9223372036854775808 is one above the signed maximum and
    // is refused here instead of turning negative.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        if (!std::in_range<std::int64_t>(unsignedNumber)) return false;
        number = static_cast<std::int64_t>(unsignedNumber);
        return true;
    }
    // Numbers written with a fraction or exponent, such as 5.0, are floating-point to the parser
    // and end here.
    if (!value.is_number_integer()) return false;
    number = value.get<std::int64_t>();
    return true;
}

}  // namespace

// Returns null for a missing object and for a missing member alike, so callers need one test;
// value already holds the right answer in both cases.
template <typename V>
const nlohmann::json* TJSONFastObjectDeserializer::lookup(const std::string& parentKey,
                                                          const std::string& key, V& value,
                                                          const V& defaultValue) const {
    const TJSON* member = nullptr;
    switch (findMember(parentKey, key, member)) {
        case eLookup::NO_OBJECT:
            value = V{};
            return nullptr;
        case eLookup::NO_MEMBER:
            value = defaultValue;
            return nullptr;
        case eLookup::FOUND:
            break;
    }
    // The default is set even though the member exists, so a caller that finds the wrong kind or
    // range can simply leave value alone.
    value = defaultValue;
    return member;
}

bool TJSONFastObjectDeserializer::deserializeObject(const std::string& /*parentKey*/,
                                                    const std::string& key,
                                                    std::int64_t serialVersionUID) {
    return hasObject(key, serialVersionUID);
}

bool TJSONFastObjectDeserializer::deserializeObject(const std::string& key,
                                                    std::int64_t serialVersionUID) {
    return hasObject(key, serialVersionUID);
}

bool TJSONFastObjectDeserializer::deserializeInteger(const std::string& parentKey,
                                                     const std::string& key, std::int32_t& value,
                                                     std::int32_t defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    std::int64_t number = 0;
    // The number is read in 64 bits first and then narrowed: 3000000000 passes integerValue but
    // not the 32-bit range, so the default stays.
    if (member != nullptr && integerValue(*member, number) && std::in_range<std::int32_t>(number)) {
        value = static_cast<std::int32_t>(number);
    }
    return true;
}

bool TJSONFastObjectDeserializer::deserializeInt64(const std::string& parentKey,
                                                   const std::string& key, std::int64_t& value,
                                                   std::int64_t defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    if (member == nullptr) return true;
    // Floating-point members need their own path because integerValue refuses them; -2.7 gives -2
    // and 1e300 leaves the default.
    if (member->is_number_float()) {
        // 2^63 is exactly representable; every double below it in magnitude converts.
        constexpr double LIMIT = 9223372036854775808.0;
        const double truncated = std::trunc(member->get<double>());
        // The bounds differ because -2^63 is the smallest 64-bit integer, while 2^63 is one more
        // than the largest. The test must precede the cast, which is undefined for values out of
        // range.
        if (truncated >= -LIMIT && truncated < LIMIT) value = static_cast<std::int64_t>(truncated);
    } else {
        std::int64_t number = 0;
        if (integerValue(*member, number)) value = number;
    }
    return true;
}

bool TJSONFastObjectDeserializer::deserializeString(const std::string& parentKey,
                                                    const std::string& key, std::string& value,
                                                    const std::string& defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    if (member != nullptr && member->is_string()) value = member->get<std::string>();
    return true;
}

bool TJSONFastObjectDeserializer::deserializeFloat(const std::string& parentKey,
                                                   const std::string& key, double& value,
                                                   double defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    // is_number also covers integers, so a member written as 3 is read as 3.0.
    if (member != nullptr && member->is_number()) value = member->get<double>();
    return true;
}

bool TJSONFastObjectDeserializer::deserializeBoolean(const std::string& parentKey,
                                                     const std::string& key, bool& value,
                                                     bool defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    if (member != nullptr && member->is_boolean()) value = member->get<bool>();
    return true;
}

bool TJSONFastObjectDeserializer::deserializeByteArray(
    const std::string& parentKey, const std::string& key, std::vector<std::uint8_t>& value,
    const std::vector<std::uint8_t>& defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    if (member == nullptr || !member->is_string()) return true;
    // A failed decode throws before the assignment, so value still holds the default when the
    // answer is false.
    try {
        value = FBase64Encoding.decode(member->get_ref<const std::string&>());
    } catch (const BinaryEncode::EBinaryEncodeException&) {
        return false;
    }
    return true;
}

bool TJSONFastObjectDeserializer::deserializeStringArray(
    const std::string& parentKey, const std::string& key, std::vector<std::string>& value,
    const std::vector<std::string>& defaultValue) {
    const TJSON* member = lookup(parentKey, key, value, defaultValue);
    if (member == nullptr || !member->is_array()) return true;
    // Items are gathered apart from value, so a refusal at a later element leaves the default in
    // place and not half a list.
    std::vector<std::string> items;
    items.reserve(member->size());
    for (const TJSON& element : *member) {
        if (!element.is_string()) return false;
        items.push_back(element.get<std::string>());
    }
    value = std::move(items);
    return true;
}

bool TJSONFastObjectDeserializer::deserializeObjectArray(
    const std::string& parentKey, const std::string& key, std::int64_t serialVersionUID,
    std::vector<std::string>& keys, const std::vector<std::string>& defaultKeys) {
    const TJSON* member = lookup(parentKey, key, keys, defaultKeys);
    if (member == nullptr || !member->is_array()) return true;
    std::vector<std::string> elementKeys;
    elementKeys.reserve(member->size());
    for (const TJSON& element : *member) {
        if (!element.is_object() || element.size() > 1) return false;
        // {} stands for an absent element and becomes an empty key, which keeps the positions of
        // the others: [{"a":{...}},{}] gives "a" and an empty text.
        if (element.empty()) {
            elementKeys.emplace_back();
            continue;
        }
        const std::string& elementKey = element.begin().key();
        // The element's object was indexed under its name during reading, so the same check as in
        // deserializeObject applies to it.
        if (!hasObject(elementKey, serialVersionUID)) return false;
        elementKeys.push_back(elementKey);
    }
    keys = std::move(elementKeys);
    return true;
}

bool TJSONFastObjectDeserializer::readFromStream(std::istream& stream) {
    // Clearing first means a failed read leaves an empty reader, not the previous document, and no
    // index entry outlives the tree it points into.
    reset();
    // The parser keeps the last of repeated member names; the names of every open
    // object are tracked to refuse such documents instead.
    std::vector<std::unordered_set<std::string>> openObjects;
    bool repeatedName = false;
    // Returning false from the callback would drop a value but not end the parse, so a repeated
    // name is noted in a flag and judged afterwards.
    const TJSON::parser_callback_t callback = [&](int /*depth*/, TJSON::parse_event_t event,
                                                  TJSON& parsed) {
        switch (event) {
            case TJSON::parse_event_t::object_start:
                openObjects.emplace_back();
                break;
            case TJSON::parse_event_t::key:
                // Only the innermost open object counts: {"x":1,"x":2} is refused, while
                // {"a":{"x":1},"b":{"x":2}} passes because each object has its own set.
                if (!openObjects.back().insert(parsed.get<std::string>()).second) {
                    repeatedName = true;
                }
                break;
            case TJSON::parse_event_t::object_end:
                openObjects.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    // With exceptions off, malformed input yields a discarded value, which the next test turns
    // into false.
    TJSON parsed = TJSON::parse(stream, callback, /*allow_exceptions=*/false);
    if (repeatedName || parsed.is_discarded() || !parsed.is_object()) return false;
    FRoot = std::move(parsed);
    // The index is built only after the move, as its pointers must refer to the tree held in
    // FRoot. A failed build may have added some keys already, hence the reset.
    if (buildIndex()) return true;
    reset();
    return false;
}

void TJSONFastObjectDeserializer::reset() {
    // The pointers go before the tree they refer to.
    FKeyMapping.clear();
    FRoot = TJSON();
}

TJSONFastObjectDeserializer::eLookup TJSONFastObjectDeserializer::findMember(
    const std::string& parentKey, const std::string& key, const TJSON*& member) const {
    const auto object = FKeyMapping.find(parentKey);
    if (object == FKeyMapping.end()) return eLookup::NO_OBJECT;
    const auto found = object->second->find(key);
    if (found == object->second->end()) return eLookup::NO_MEMBER;
    member = &*found;
    return eLookup::FOUND;
}

bool TJSONFastObjectDeserializer::hasObject(const std::string& key,
                                            std::int64_t serialVersionUID) const {
    const auto object = FKeyMapping.find(key);
    if (object == FKeyMapping.end()) return false;
    const auto stored = object->second->find(SERIAL_VERSION_UID);
    // An object without a version number matches a request for 0 and no other.
    if (stored == object->second->end()) return serialVersionUID == 0;
    std::int64_t number = 0;
    return integerValue(*stored, number) && number == serialVersionUID;
}

// Depth-first without recursion, as documents may nest deeper than the stack allows.
bool TJSONFastObjectDeserializer::buildIndex() {
    // The root has no name and so gets no index entry: values placed directly in it cannot be
    // requested through a parent key.
    std::vector<const TJSON*> pending{&FRoot};
    while (!pending.empty()) {
        const TJSON* value = pending.back();
        pending.pop_back();
        if (value->is_array()) {
            for (const TJSON& element : *value) {
                // An array element has no name to index, but its members do: in
                // {"items":[{"k":{}}]} the element is queued and "k" is indexed when its turn
                // comes.
                if (element.is_object()) pending.push_back(&element);
            }
            continue;
        }
        for (auto member = value->begin(); member != value->end(); ++member) {
            if (member->is_object()) {
                // try_emplace keeps the first entry and reports the second, so
                // {"a":{"x":{}},"b":{"x":{}}} fails on "x". A key has to lead to one object, since
                // requests name no path.
                if (!FKeyMapping.try_emplace(member.key(), &*member).second) return false;
                pending.push_back(&*member);
            } else if (member->is_array()) {
                pending.push_back(&*member);
            }
        }
    }
    return true;
}

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectDeserializer
