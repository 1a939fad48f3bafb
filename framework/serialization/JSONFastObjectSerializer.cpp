/*
 * Builds a JSON tree in FRoot and records where each object lies, as a JSON pointer under its key.
 * An object has to be announced before its values, because addMember looks up the parent by key
 * and refuses an unknown one. Nested objects are placed inside their parent, and object arrays
 * hold one wrapper object per element. writeToStream puts out the whole tree, and reset drops tree
 * and key mapping together.
 */
#include "framework/serialization/JSONFastObjectSerializer.h"

#include <cmath>
#include <set>
#include <utility>

namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializer {

using JSONFastObjectSerializerBase::SERIAL_VERSION_UID;

namespace {

// The ordered JSON type keeps insertion order, so the version number set here is the first member
// of each object.
nlohmann::ordered_json newObject(std::int64_t serialVersionUID) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object[SERIAL_VERSION_UID] = serialVersionUID;
    return object;
}

}  // namespace

// Starting from an object instead of the default null makes an empty document come out as {}.
TJSONFastObjectSerializer::TJSONFastObjectSerializer(bool format)
    : FRoot(TJSON::object()), FFormat(format) {}

bool TJSONFastObjectSerializer::serializeObject(const std::string& parentKey,
                                                const std::string& key,
                                                std::int64_t serialVersionUID) {
    const TJSON::json_pointer* parentPlace = findPlace(parentKey);
    return parentPlace != nullptr && addObject(*parentPlace, key, serialVersionUID);
}

bool TJSONFastObjectSerializer::serializeObject(const std::string& key,
                                                std::int64_t serialVersionUID) {
    // An empty JSON pointer denotes the root itself.
    return addObject(TJSON::json_pointer(), key, serialVersionUID);
}

bool TJSONFastObjectSerializer::serializeInteger(const std::string& parentKey,
                                                 const std::string& key, std::int32_t value) {
    return addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeInt64(const std::string& parentKey, const std::string& key,
                                               std::int64_t value) {
    return addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeString(const std::string& parentKey,
                                                const std::string& key, const std::string& value) {
    return addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeFloat(const std::string& parentKey, const std::string& key,
                                               double value) {
    // JSON has no form for NaN or infinity and the library would write null, so such values are
    // refused.
    return std::isfinite(value) && addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeBoolean(const std::string& parentKey,
                                                 const std::string& key, bool value) {
    return addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeByteArray(const std::string& parentKey,
                                                   const std::string& key,
                                                   const std::vector<std::uint8_t>& value) {
    return addMember(parentKey, key, FBase64Encoding.encode(value));
}

bool TJSONFastObjectSerializer::serializeStringArray(const std::string& parentKey,
                                                     const std::string& key,
                                                     const std::vector<std::string>& value) {
    return addMember(parentKey, key, value);
}

bool TJSONFastObjectSerializer::serializeObjectArray(const std::string& parentKey,
                                                     const std::string& key,
                                                     const std::vector<std::string>& keys,
                                                     std::int64_t serialVersionUID) {
    const TJSON::json_pointer* parentPlace = findPlace(parentKey);
    if (parentPlace == nullptr) return false;
    // The element keys are not mapped until the end, so isMapped cannot see a repeat within the
    // list; this set does.
    std::set<std::string> distinct;
    TJSON elements = TJSON::array();
    for (const auto& elementKey : keys) {
        TJSON element = TJSON::object();
        if (!elementKey.empty()) {
            if (isMapped(elementKey) || !distinct.insert(elementKey).second) return false;
            element[elementKey] = newObject(serialVersionUID);
        }
        elements.push_back(std::move(element));
    }
    // All keys are checked before the tree is touched, so a refusal up to this point leaves the
    // document as it was. Mapping follows only once the array is in place.
    if (!addMember(parentKey, key, std::move(elements))) return false;
    const TJSON::json_pointer arrayPlace = *parentPlace / key;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The position counts absent elements too. With the parent at /o, the name items and the
        // keys a, empty and b, a is mapped to /o/items/0/a and b to /o/items/2/b.
        if (!keys[i].empty()) mapKey(keys[i], arrayPlace / i / keys[i]);
    }
    return true;
}

bool TJSONFastObjectSerializer::writeToStream(std::ostream& stream) {
    try {
        // dump builds the whole text before any of it is output, and throws on text that is not
        // valid UTF-8, so in that case nothing reaches the stream. An indent of 2 gives indented
        // lines, -1 a single line.
        stream << FRoot.dump(FFormat ? 2 : -1);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    // Flushing first lets errors from buffered output show in the stream state returned below.
    stream.flush();
    return static_cast<bool>(stream);
}

void TJSONFastObjectSerializer::reset() {
    clearKeyMapping();
    FRoot = TJSON::object();
}

bool TJSONFastObjectSerializer::addObject(const TJSON::json_pointer& parentPlace,
                                          const std::string& key, std::int64_t serialVersionUID) {
    // Objects are found by place each time and not kept as references, because the ordered type
    // stores members in a vector and may move them when one is added.
    TJSON& parent = FRoot.at(parentPlace);
    // Two conditions apply: the key must be new in the whole document, and the name must be free
    // in this parent, where a plain value may already hold it.
    if (isMapped(key) || parent.contains(key)) return false;
    parent[key] = newObject(serialVersionUID);
    return mapKey(key, parentPlace / key);
}

bool TJSONFastObjectSerializer::addMember(const std::string& parentKey, const std::string& key,
                                          TJSON value) {
    TJSON* parent = findObject(FRoot, parentKey);
    // A name already present is refused instead of overwritten, which also protects the version
    // number set by newObject.
    if (parent == nullptr || parent->contains(key)) return false;
    (*parent)[key] = std::move(value);
    return true;
}

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializer
