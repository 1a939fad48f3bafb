#pragma once
// The INI writer (layout in INIObjectSerializerBase.h): integers in decimal, Booleans
// as "1" or "0", floating-point values in the fixed number format
// (FormatSettings.h), byte arrays in hexadecimal, object arrays as
// the list of element keys plus one section per present element.
// Answers false for a value whose object was never announced, an object key or entry
// that is already taken (keys compared without regard to ASCII case) and text that INI
// lines cannot carry (line breaks, NUL, text that is not UTF-8; see MemIniFileEx.h).
// Not thread-safe: one thread at a time.

#include "framework/serialization/INIObjectSerializerBase.h"
#include "framework/serialization/ObjectSerializer.h"

namespace Quendo::System::Utils::Serialization::INISerializer {

using INIObjectSerializerBase::TINIObjectSerializerBase;
using ObjectSerializer::IObjectSerializer;

class TINISerializer final : public TINIObjectSerializerBase, public IObjectSerializer {
public:
    bool serializeObject(const std::string& parentKey, const std::string& key,
                         std::int64_t serialVersionUID) override;
    bool serializeObject(const std::string& key, std::int64_t serialVersionUID) override;
    bool serializeInteger(const std::string& parentKey, const std::string& key,
                          std::int32_t value) override;
    bool serializeInt64(const std::string& parentKey, const std::string& key,
                        std::int64_t value) override;
    bool serializeString(const std::string& parentKey, const std::string& key,
                         const std::string& value) override;
    bool serializeFloat(const std::string& parentKey, const std::string& key,
                        double value) override;
    bool serializeBoolean(const std::string& parentKey, const std::string& key,
                          bool value) override;
    bool serializeByteArray(const std::string& parentKey, const std::string& key,
                            const std::vector<std::uint8_t>& value) override;
    bool serializeStringArray(const std::string& parentKey, const std::string& key,
                              const std::vector<std::string>& value) override;
    bool serializeObjectArray(const std::string& parentKey, const std::string& key,
                              const std::vector<std::string>& keys,
                              std::int64_t serialVersionUID) override;
    bool writeToStream(std::ostream& stream) override;
    void reset() override;

private:
    bool addObject(const std::string& key, std::int64_t serialVersionUID);
    bool addValue(const std::string& parentKey, const std::string& key, const std::string& text);
};

}  // namespace Quendo::System::Utils::Serialization::INISerializer
