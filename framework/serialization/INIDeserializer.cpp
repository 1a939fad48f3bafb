/*
 * Answers typed reads from an INI document that readFromStream has loaded into FINIFile, with
 * parentKey as the section and key as the entry. The single-value and text array reads go through
 * findText, fall back to the caller's default and return true in either case. A false answer comes
 * from the object checks, which rest on hasObject, or from a failed stream load. FElementSections
 * spans all object arrays of one document, so it is emptied together with a new load or a reset.
 */
#include "framework/serialization/INIDeserializer.h"

#include "framework/lang/AsciiText.h"
#include "framework/security/BinaryEncode.h"
#include "framework/serialization/FormatSettings.h"

namespace Quendo::System::Utils::Serialization::INIDeserializer {

using INIObjectSerializerBase::SERIAL_VERSION_UID;

bool TINIDeserializer::deserializeObject(const std::string& /*parentKey*/, const std::string& key,
                                         std::int64_t serialVersionUID) {
    // Sections are looked up by their own name alone, so the parent plays no part.
    return hasObject(key, serialVersionUID);
}

bool TINIDeserializer::deserializeObject(const std::string& key, std::int64_t serialVersionUID) {
    return hasObject(key, serialVersionUID);
}

bool TINIDeserializer::deserializeInteger(const std::string& parentKey, const std::string& key,
                                          std::int32_t& value, std::int32_t defaultValue) {
    std::string text;
    // The parse runs only when the entry exists. A number beyond 32 bits, such as "2147483648",
    // gives the default instead of a truncated value.
    if (!findText(parentKey, key, text) || !FormatSettings::parseInt32(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TINIDeserializer::deserializeInt64(const std::string& parentKey, const std::string& key,
                                        std::int64_t& value, std::int64_t defaultValue) {
    std::string text;
    if (!findText(parentKey, key, text) || !FormatSettings::parseInt64(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TINIDeserializer::deserializeString(const std::string& parentKey, const std::string& key,
                                         std::string& value, const std::string& defaultValue) {
    std::string text;
    // Only stored text is unquoted; the default is handed back as given.
    value = findText(parentKey, key, text) ? unquoteText(text) : defaultValue;
    return true;
}

bool TINIDeserializer::deserializeFloat(const std::string& parentKey, const std::string& key,
                                        double& value, double defaultValue) {
    std::string text;
    if (!findText(parentKey, key, text) || !FormatSettings::parseFloat(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TINIDeserializer::deserializeBoolean(const std::string& parentKey, const std::string& key,
                                          bool& value, bool defaultValue) {
    std::string text;
    std::int64_t number = 0;
    // "0" gives false, "2" and "-1" give true. The word "true" is not a number and therefore gives
    // the default.
    value = findText(parentKey, key, text) && FormatSettings::parseInt64(text, number)
                ? number != 0
                : defaultValue;
    return true;
}

bool TINIDeserializer::deserializeByteArray(const std::string& parentKey, const std::string& key,
                                            std::vector<std::uint8_t>& value,
                                            const std::vector<std::uint8_t>& defaultValue) {
    std::string text;
    // Assigned up front so that the early return for a missing entry already leaves the default in
    // place.
    value = defaultValue;
    if (!findText(parentKey, key, text)) return true;
    try {
        value = FHexEncoding.decode(text);
    } catch (const BinaryEncode::EBinaryEncodeException&) {
        value = defaultValue;
    }
    return true;
}

bool TINIDeserializer::deserializeStringArray(const std::string& parentKey, const std::string& key,
                                              std::vector<std::string>& value,
                                              const std::vector<std::string>& defaultValue) {
    std::string text;
    if (findText(parentKey, key, text)) value = parseCommaText(text);
    // The test on text covers a missing entry, where value may still hold what the caller passed
    // in.
    if (text.empty() || value.empty()) value = defaultValue;
    return true;
}

bool TINIDeserializer::deserializeObjectArray(const std::string& parentKey, const std::string& key,
                                              std::int64_t serialVersionUID,
                                              std::vector<std::string>& keys,
                                              const std::vector<std::string>& defaultKeys) {
    if (!deserializeStringArray(parentKey, key, keys, defaultKeys)) return false;
    for (const auto& elementKey : keys) {
        // An empty key marks an absent element. It is skipped but stays in keys, so the other
        // elements keep their positions.
        if (elementKey.empty()) continue;
        // insert reports false for a name already in the set, and lower case makes "Item1" and
        // "item1" the same section. Default keys pass through this check too. After a false answer
        // keys stays filled, and the sections recorded so far remain in the set.
        if (!hasObject(elementKey, serialVersionUID) ||
            !FElementSections.insert(AsciiText::lowerAsciiText(elementKey)).second) {
            return false;
        }
    }
    return true;
}

bool TINIDeserializer::readFromStream(std::istream& stream) {
    // Names left from an earlier document would make its successor's elements look already read.
    FElementSections.clear();
    return FINIFile.loadFromStream(stream);
}

void TINIDeserializer::reset() {
    FINIFile.clear();
    FElementSections.clear();
}

bool TINIDeserializer::findText(const std::string& parentKey, const std::string& key,
                                std::string& text) const {
    // Asked separately because readString with an empty default could not tell a missing entry
    // from an empty one.
    if (!FINIFile.valueExists(parentKey, key)) return false;
    text = FINIFile.readString(parentKey, key, {});
    return true;
}

bool TINIDeserializer::hasObject(const std::string& key, std::int64_t serialVersionUID) const {
    if (!FINIFile.sectionExists(key)) return false;
    std::int64_t stored = 0;
    // An unreadable or missing number counts as version 0, so such a section matches only a caller
    // that asks for 0.
    if (!FormatSettings::parseInt64(FINIFile.readString(key, SERIAL_VERSION_UID, {}), stored)) {
        stored = 0;
    }
    return stored == serialVersionUID;
}

}  // namespace Quendo::System::Utils::Serialization::INIDeserializer
