#pragma once
// The INI reader (layout in INIObjectSerializerBase.h, reading rules in
// MemIniFileEx.h). An object exists when its section exists; its serial version
// number is the decimal "SerialVersionUID" entry (0 when missing or not a number).
// A missing entry gives the default, and so does an entry that does not parse as the
// requested kind (numbers, Booleans as a number other than 0, hexadecimal byte arrays)
// and a text array entry without items. An object array answers false when a present
// element's section is missing, carries another serial version number or was
// already read as an element.
// Not thread-safe: one thread at a time.

#include <string>
#include <unordered_set>

#include "framework/serialization/INIObjectSerializerBase.h"
#include "framework/serialization/ObjectDeserializer.h"

namespace Quendo::System::Utils::Serialization::INIDeserializer {

using INIObjectSerializerBase::TINIObjectSerializerBase;
using ObjectDeserializer::IObjectDeserializer;

class TINIDeserializer final : public TINIObjectSerializerBase, public IObjectDeserializer {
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
    // The entry's raw text; false when it is missing.
    bool findText(const std::string& parentKey, const std::string& key, std::string& text) const;
    bool hasObject(const std::string& key, std::int64_t serialVersionUID) const;

    // Sections already read as array elements (lower case). Elements name their
    // sections, so a document naming one section many times in nested arrays would
    // otherwise make the reader build exponentially many objects; the writer gives
    // every element a section of its own.
    std::unordered_set<std::string> FElementSections;
};

}  // namespace Quendo::System::Utils::Serialization::INIDeserializer
