#pragma once
// The XML writer (layout in XMLObjectSerializerBase.h). The document is written as
// UTF-8 with the declaration version "1.0", encoding "UTF-8", indented by one tab
// per level.
// Answers false for a value or child whose object was never announced, an object key
// or attribute that is already taken, a property key that is no XML name (or, for an
// array, the name "Object", which the reader takes for an object), and text holding
// control characters that XML 1.0 cannot carry (NUL and the like; tab, line feed and
// carriage return are fine).
// Not thread-safe: one thread at a time.

#include "framework/serialization/ObjectSerializer.h"
#include "framework/serialization/XMLObjectSerializerBase.h"

namespace Quendo::System::Utils::Serialization::XMLSerializer {

using ObjectSerializer::IObjectSerializer;
using XMLObjectSerializerBase::TXMLObjectSerializerBase;

class TXMLSerializer final : public TXMLObjectSerializerBase, public IObjectSerializer {
public:
    TXMLSerializer();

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
    void createDocument();
    bool addObject(pugi::xml_node parent, const std::string& key, std::int64_t serialVersionUID);
    bool addAttribute(const std::string& parentKey, const std::string& key,
                      const std::string& text);
    // The new array element of the object parentKey, or an empty node.
    pugi::xml_node addArray(const std::string& parentKey, const std::string& key);
    static pugi::xml_node addItem(pugi::xml_node array, std::size_t index);
};

}  // namespace Quendo::System::Utils::Serialization::XMLSerializer
