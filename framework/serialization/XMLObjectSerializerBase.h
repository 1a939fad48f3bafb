#pragma once
// What the XML serializer and deserializer share: the document and the element of
// every object by its unique key.
//
// Layout: document element "ObjectSerialization"; every object is an element "Object"
// with the attributes "ObjectKey" and "SerialVersionUID", inside its parent object's
// element. Values are attributes named by the property keys (Booleans "true" or
// "false", numbers in the fixed format of FormatSettings.h). An array is a child
// element named by the property key holding one "Element" per item with the attribute
// "Index" (0-based): text items as the element's text, bytes as decimal numbers, and
// for a present object an "Object" element inside.
// Not thread-safe: one thread at a time.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase {

inline constexpr const char* DOCUMENT_ELEMENT = "ObjectSerialization";
inline constexpr const char* OBJECT_ELEMENT = "Object";
inline constexpr const char* ARRAY_ITEM_ELEMENT = "Element";
inline constexpr const char* OBJECT_KEY = "ObjectKey";
inline constexpr const char* SERIAL_VERSION_UID = "SerialVersionUID";
inline constexpr const char* INDEX = "Index";

// Whether XML 1.0 can carry text: no control character but tab and line ends, not
// even as a character reference.
bool isXmlText(std::string_view text);

class TXMLObjectSerializerBase {
public:
    virtual ~TXMLObjectSerializerBase() = default;

protected:
    void clearDocument();
    // The element of the object key, or an empty node.
    pugi::xml_node findObject(const std::string& key) const;

    pugi::xml_document FDocument;
    std::unordered_map<std::string, pugi::xml_node> FKeyMapping;
};

}  // namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase
