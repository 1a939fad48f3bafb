/*
 * Builds an XML document in memory, one object, value or array at a time, and writes it to a
 * stream on request. An object has to be announced before its values, because they find their
 * element through FKeyMapping, which addObject fills. Keys, names and texts are tested before the
 * node that would carry them is added. After a false answer the document keeps what was added
 * earlier, until reset starts a new one.
 */
#include "framework/serialization/XMLSerializer.h"

#include "framework/serialization/FormatSettings.h"

namespace Quendo::System::Utils::Serialization::XMLSerializer {

using namespace XMLObjectSerializerBase;

namespace {

// Bytes from 0x80 up are accepted without decoding, so names with non-ASCII letters in UTF-8 pass.
bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameCharacter(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The first character has the stricter rule: "a-1" is a name, while "1a" and "-a" fail on their
// first character and "a b" fails on the space.
bool isXmlName(const std::string& name) {
    if (name.empty() || !isNameStart(static_cast<unsigned char>(name.front()))) return false;
    for (const char c : name) {
        if (!isNameCharacter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

TXMLSerializer::TXMLSerializer() {
    // Objects without a parent are attached to the document element, so it must exist before the
    // first call.
    createDocument();
}

bool TXMLSerializer::serializeObject(const std::string& parentKey, const std::string& key,
                                     std::int64_t serialVersionUID) {
    const pugi::xml_node parent = findObject(parentKey);
    return parent && addObject(parent, key, serialVersionUID);
}

bool TXMLSerializer::serializeObject(const std::string& key, std::int64_t serialVersionUID) {
    return addObject(FDocument.document_element(), key, serialVersionUID);
}

bool TXMLSerializer::serializeInteger(const std::string& parentKey, const std::string& key,
                                      std::int32_t value) {
    return addAttribute(parentKey, key, FormatSettings::formatInteger(value));
}

bool TXMLSerializer::serializeInt64(const std::string& parentKey, const std::string& key,
                                    std::int64_t value) {
    return addAttribute(parentKey, key, FormatSettings::formatInteger(value));
}

bool TXMLSerializer::serializeString(const std::string& parentKey, const std::string& key,
                                     const std::string& value) {
    return addAttribute(parentKey, key, value);
}

bool TXMLSerializer::serializeFloat(const std::string& parentKey, const std::string& key,
                                    double value) {
    return addAttribute(parentKey, key, FormatSettings::formatFloat(value));
}

bool TXMLSerializer::serializeBoolean(const std::string& parentKey, const std::string& key,
                                      bool value) {
    return addAttribute(parentKey, key, value ? "true" : "false");
}

bool TXMLSerializer::serializeByteArray(const std::string& parentKey, const std::string& key,
                                        const std::vector<std::uint8_t>& value) {
    const pugi::xml_node array = addArray(parentKey, key);
    if (!array) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The bytes 0 and 255 become an item with Index 0 and text "0" and an item with Index 1
        // and text "255".
        addItem(array, i).text().set(FormatSettings::formatInteger(value[i]).c_str());
    }
    return true;
}

bool TXMLSerializer::serializeStringArray(const std::string& parentKey, const std::string& key,
                                          const std::vector<std::string>& value) {
    // The texts are tested before the array is added, so a refused item leaves the document
    // unchanged.
    for (const auto& item : value) {
        if (!isXmlText(item)) return false;
    }
    const pugi::xml_node array = addArray(parentKey, key);
    if (!array) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        pugi::xml_node item = addItem(array, i);
        // An empty string stays an item without a text node; the reader turns that back into an
        // empty string.
        if (!value[i].empty()) item.text().set(value[i].c_str());
    }
    return true;
}

bool TXMLSerializer::serializeObjectArray(const std::string& parentKey, const std::string& key,
                                          const std::vector<std::string>& keys,
                                          std::int64_t serialVersionUID) {
    const pugi::xml_node array = addArray(parentKey, key);
    if (!array) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const pugi::xml_node item = addItem(array, i);
        // An empty key stands for an absent object: its item is written without content, so the
        // later items keep their positions. When an object is refused, the array and the items
        // added so far remain in the document.
        if (!keys[i].empty() && !addObject(item, keys[i], serialVersionUID)) return false;
    }
    return true;
}

bool TXMLSerializer::writeToStream(std::ostream& stream) {
    FDocument.save(stream, "\t", pugi::format_indent, pugi::encoding_utf8);
    // save returns nothing, so the stream's state is the sole sign of failure; flushing first lets
    // an error in writing buffered data show in the answer.
    stream.flush();
    return static_cast<bool>(stream);
}

void TXMLSerializer::reset() {
    // Clearing has to come first: createDocument appends, and would otherwise add a second
    // declaration and document element.
    clearDocument();
    createDocument();
}

void TXMLSerializer::createDocument() {
    // The declaration is appended first because XML allows it only at the very start of a
    // document.
    pugi::xml_node declaration = FDocument.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    FDocument.append_child(DOCUMENT_ELEMENT);
}

bool TXMLSerializer::addObject(pugi::xml_node parent, const std::string& key,
                               std::int64_t serialVersionUID) {
    // Tested before anything is appended, so announcing the same key twice answers false and adds
    // no second element.
    if (FKeyMapping.contains(key) || !isXmlText(key)) return false;
    pugi::xml_node object = parent.append_child(OBJECT_ELEMENT);
    object.append_attribute(OBJECT_KEY) = key.c_str();
    object.append_attribute(SERIAL_VERSION_UID) =
        FormatSettings::formatInteger(serialVersionUID).c_str();
    // The stored node is a handle, not a copy, so attributes and children added through the map
    // later land in this element.
    FKeyMapping.emplace(key, object);
    return true;
}

bool TXMLSerializer::addAttribute(const std::string& parentKey, const std::string& key,
                                  const std::string& text) {
    pugi::xml_node object = findObject(parentKey);
    // An element cannot carry the same attribute twice. The test also refuses properties named
    // "ObjectKey" or "SerialVersionUID", since addObject has already set both.
    if (!object || !isXmlName(key) || object.attribute(key.c_str()) || !isXmlText(text)) {
        return false;
    }
    object.append_attribute(key.c_str()) = text.c_str();
    return true;
}

pugi::xml_node TXMLSerializer::addArray(const std::string& parentKey, const std::string& key) {
    pugi::xml_node object = findObject(parentKey);
    // Child objects sit beside the arrays as "Object" elements, hence the reserved name. Values
    // are attributes, so an array and a value may share a name.
    if (!object || !isXmlName(key) || key == OBJECT_ELEMENT || object.child(key.c_str())) {
        return {};
    }
    return object.append_child(key.c_str());
}

pugi::xml_node TXMLSerializer::addItem(pugi::xml_node array, std::size_t index) {
    pugi::xml_node item = array.append_child(ARRAY_ITEM_ELEMENT);
    // The reader takes items in document order and does not look at this number.
    item.append_attribute(INDEX) =
        FormatSettings::formatInteger(static_cast<std::int64_t>(index)).c_str();
    return item;
}

}  // namespace Quendo::System::Utils::Serialization::XMLSerializer
