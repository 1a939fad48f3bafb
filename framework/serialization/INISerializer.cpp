/*
 * Builds an INI document in FINIFile, one section per object. An object has to be announced
 * through serializeObject or serializeObjectArray before its values, because addValue refuses a
 * parent without a section. The value methods only turn their value into text and leave the checks
 * and the write to addValue. writeToStream puts out what has been gathered, and reset empties the
 * document for the next one.
 */
#include "framework/serialization/INISerializer.h"

#include "framework/serialization/FormatSettings.h"

namespace Quendo::System::Utils::Serialization::INISerializer {

using INIObjectSerializerBase::SERIAL_VERSION_UID;

bool TINISerializer::serializeObject(const std::string& parentKey, const std::string& key,
                                     std::int64_t serialVersionUID) {
    // The parent only has to exist; its key is not written into the new section, so the sections
    // stay flat.
    return FINIFile.sectionExists(parentKey) && addObject(key, serialVersionUID);
}

bool TINISerializer::serializeObject(const std::string& key, std::int64_t serialVersionUID) {
    return addObject(key, serialVersionUID);
}

bool TINISerializer::serializeInteger(const std::string& parentKey, const std::string& key,
                                      std::int32_t value) {
    return addValue(parentKey, key, FormatSettings::formatInteger(value));
}

bool TINISerializer::serializeInt64(const std::string& parentKey, const std::string& key,
                                    std::int64_t value) {
    return addValue(parentKey, key, FormatSettings::formatInteger(value));
}

bool TINISerializer::serializeString(const std::string& parentKey, const std::string& key,
                                     const std::string& value) {
    return addValue(parentKey, key, quoteText(value));
}

bool TINISerializer::serializeFloat(const std::string& parentKey, const std::string& key,
                                    double value) {
    return addValue(parentKey, key, FormatSettings::formatFloat(value));
}

bool TINISerializer::serializeBoolean(const std::string& parentKey, const std::string& key,
                                      bool value) {
    return addValue(parentKey, key, value ? "1" : "0");
}

bool TINISerializer::serializeByteArray(const std::string& parentKey, const std::string& key,
                                        const std::vector<std::uint8_t>& value) {
    return addValue(parentKey, key, FHexEncoding.encode(value));
}

bool TINISerializer::serializeStringArray(const std::string& parentKey, const std::string& key,
                                          const std::vector<std::string>& value) {
    return addValue(parentKey, key, formatCommaText(value));
}

// The key list is written before the element sections. If a later element key is already taken,
// the answer is false while the list and the sections of the earlier elements are already in the
// document.
bool TINISerializer::serializeObjectArray(const std::string& parentKey, const std::string& key,
                                          const std::vector<std::string>& keys,
                                          std::int64_t serialVersionUID) {
    if (!addValue(parentKey, key, formatCommaText(keys))) return false;
    for (const auto& elementKey : keys) {
        // An empty key marks an absent element: it keeps its position in the list but gets no
        // section. Keys a, empty and b give the entry a,"",b and the sections a and b.
        if (!elementKey.empty() && !addObject(elementKey, serialVersionUID)) return false;
    }
    return true;
}

bool TINISerializer::writeToStream(std::ostream& stream) {
    return FINIFile.writeToStream(stream);
}

void TINISerializer::reset() {
    FINIFile.clear();
}

bool TINISerializer::addObject(const std::string& key, std::int64_t serialVersionUID) {
    // Writing the version number is what brings the section into being, so even an object without
    // values has one, and later addValue calls find it.
    return !FINIFile.sectionExists(key) &&
           FINIFile.writeString(key, SERIAL_VERSION_UID,
                                FormatSettings::formatInteger(serialVersionUID));
}

bool TINISerializer::addValue(const std::string& parentKey, const std::string& key,
                              const std::string& text) {
    // As addObject has already written the version entry, a property named "SerialVersionUID" is
    // refused here as taken.
    return FINIFile.sectionExists(parentKey) && !FINIFile.valueExists(parentKey, key) &&
           FINIFile.writeString(parentKey, key, text);
}

}  // namespace Quendo::System::Utils::Serialization::INISerializer
