#pragma once
// The XML reader (layout in XMLObjectSerializerBase.h).
//
// readFromStream loads the document (UTF-8; UTF-16 and UTF-32 by their byte-order
// mark; ISO-8859-1 when the declaration names it) and finds every "Object" element by the XPath
// query "//Object[@ObjectKey]". It answers false for malformed XML (also a control
// character that XML 1.0 forbids, raw or as a reference) and for two objects with the
// same key. A document type definition is allowed but only skipped: its
// entities are never expanded and nothing it names is fetched, so an unknown entity
// reference stays in the text as written.
// An object's serial version number is its "SerialVersionUID" attribute (0 when
// missing; one that is not a number matches nothing). Values: a missing object,
// attribute or array gives the default, and so does an attribute that does not parse
// as the requested kind (Booleans: "true", "false", "1", "0"). A byte item that is not
// a number from 0 to 255 and an object item whose "Object" carries another serial
// version number answer false. Items are taken in document order.
// Not thread-safe: one thread at a time.

#include "framework/serialization/ObjectDeserializer.h"
#include "framework/serialization/XMLObjectSerializerBase.h"

namespace Quendo::System::Utils::Serialization::XMLDeserializer {

using ObjectDeserializer::IObjectDeserializer;
using XMLObjectSerializerBase::TXMLObjectSerializerBase;

class TXMLDeserializer final : public TXMLObjectSerializerBase, public IObjectDeserializer {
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
    // The attribute's text; false when the object or attribute is missing.
    bool findText(const std::string& parentKey, const std::string& key, std::string& text) const;
    // The array element of the object parentKey, or an empty node.
    pugi::xml_node findArray(const std::string& parentKey, const std::string& key) const;
    bool hasSerialVersionUID(pugi::xml_node object, std::int64_t serialVersionUID) const;
};

}  // namespace Quendo::System::Utils::Serialization::XMLDeserializer
