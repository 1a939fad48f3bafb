/*
 * Keeps one map from an object's unique key to its JSON pointer and resolves that pointer against
 * the caller's root at each lookup.
 */
#include "framework/serialization/JSONFastObjectSerializerBase.h"

#include <utility>

namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializerBase {

bool TJSONFastObjectSerializerBase::mapKey(const std::string& key, TJSON::json_pointer place) {
    // A duplicate key leaves the first place untouched.
    return FKeyMapping.try_emplace(key, std::move(place)).second;
}

TJSONFastObjectSerializerBase::TJSON* TJSONFastObjectSerializerBase::findObject(
    TJSON& root, const std::string& key) const {
    const TJSON::json_pointer* place = findPlace(key);
    // at throws when the pointer does not resolve, so document and map must be cleared together.
    return place != nullptr ? &root.at(*place) : nullptr;
}

const TJSONFastObjectSerializerBase::TJSON::json_pointer* TJSONFastObjectSerializerBase::findPlace(
    const std::string& key) const {
    const auto found = FKeyMapping.find(key);
    return found != FKeyMapping.end() ? &found->second : nullptr;
}

}  // namespace Quendo::System::Utils::Serialization::JSONFastObjectSerializerBase
