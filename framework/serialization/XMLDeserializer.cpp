/*
 * Loads an XML document into a pugixml tree and answers lookups of values by object key and
 * property name. readFromStream has to succeed first: it fills FDocument and then FKeyMapping, and
 * the lookups start from that map instead of walking the tree. The mapped nodes are handles into
 * FDocument, so the two are cleared together. A missing value becomes the caller's default and
 * still answers true; false is kept for a malformed document, an object that is missing or has
 * another version, and a bad array item.
 */
#include "framework/serialization/XMLDeserializer.h"

#include <string_view>

#include "framework/lang/AsciiText.h"
#include "framework/serialization/FormatSettings.h"

namespace Quendo::System::Utils::Serialization::XMLDeserializer {

using namespace XMLObjectSerializerBase;
using Quendo::System::AsciiText::equalsIgnoringAsciiCase;

namespace {

// The usual options, except that line ends inside texts are kept as written and a
// text of only spaces survives as an array item, so written texts read back unchanged.
constexpr unsigned int PARSE_OPTIONS =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// pugixml reads control characters that XML 1.0 forbids, raw or as references; a
// value holding one could not be written back, so such a document is malformed.
bool holdsOnlyXmlText(pugi::xml_document& document) {
    struct TCheck final : pugi::xml_tree_walker {
        bool valid = true;
        bool for_each(pugi::xml_node& node) override {
            valid = isXmlText(node.value()) && isXmlText(node.name());
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                valid = valid && isXmlText(attribute.value());
            }
            // Answering false ends the traversal, so the plain assignment to valid at a next node
            // cannot overwrite a failure found here.
            return valid;
        }
    } check;
    document.traverse(check);
    return check.valid;
}

}  // namespace

// The parent is ignored because readFromStream refuses duplicate keys, so the key alone identifies
// the object wherever it is nested.
bool TXMLDeserializer::deserializeObject(const std::string& /*parentKey*/, const std::string& key,
                                         std::int64_t serialVersionUID) {
    return deserializeObject(key, serialVersionUID);
}

bool TXMLDeserializer::deserializeObject(const std::string& key, std::int64_t serialVersionUID) {
    const pugi::xml_node object = findObject(key);
    // An empty node converts to false, so the version is looked at only for an object that exists.
    return object && hasSerialVersionUID(object, serialVersionUID);
}

bool TXMLDeserializer::deserializeInteger(const std::string& parentKey, const std::string& key,
                                          std::int32_t& value, std::int32_t defaultValue) {
    std::string text;
    // The default is stored after a failed parse, so it replaces whatever the parser may have left
    // in value. With a default of 7, the text "abc" gives 7 and the answer true.
    if (!findText(parentKey, key, text) || !FormatSettings::parseInt32(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TXMLDeserializer::deserializeInt64(const std::string& parentKey, const std::string& key,
                                        std::int64_t& value, std::int64_t defaultValue) {
    std::string text;
    if (!findText(parentKey, key, text) || !FormatSettings::parseInt64(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TXMLDeserializer::deserializeString(const std::string& parentKey, const std::string& key,
                                         std::string& value, const std::string& defaultValue) {
    std::string text;
    // An attribute that is present but empty gives an empty string, not the default.
    value = findText(parentKey, key, text) ? std::move(text) : defaultValue;
    return true;
}

bool TXMLDeserializer::deserializeFloat(const std::string& parentKey, const std::string& key,
                                        double& value, double defaultValue) {
    std::string text;
    if (!findText(parentKey, key, text) || !FormatSettings::parseFloat(text, value)) {
        value = defaultValue;
    }
    return true;
}

bool TXMLDeserializer::deserializeBoolean(const std::string& parentKey, const std::string& key,
                                          bool& value, bool defaultValue) {
    std::string text;
    // Stored first, so a text that matches neither test below, such as "yes", leaves the default
    // in place.
    value = defaultValue;
    if (!findText(parentKey, key, text)) return true;
    if (text == "1" || equalsIgnoringAsciiCase(text, "true")) value = true;
    if (text == "0" || equalsIgnoringAsciiCase(text, "false")) value = false;
    return true;
}

bool TXMLDeserializer::deserializeByteArray(const std::string& parentKey, const std::string& key,
                                            std::vector<std::uint8_t>& value,
                                            const std::vector<std::uint8_t>& defaultValue) {
    const pugi::xml_node array = findArray(parentKey, key);
    // Storing the default before parsing means that a false answer below leaves value holding the
    // default.
    value = defaultValue;
    if (!array) return true;
    // Collected apart from value, so a bad item cannot leave half an array behind: the items 1 and
    // 300 answer false without the 1 reaching value. An array element without items gives an empty
    // vector, not the default.
    std::vector<std::uint8_t> bytes;
    for (const pugi::xml_node item : array.children(ARRAY_ITEM_ELEMENT)) {
        std::int32_t byte = 0;
        if (!FormatSettings::parseInt32(item.child_value(), byte) || byte < 0 || byte > 255) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    value = std::move(bytes);
    return true;
}

bool TXMLDeserializer::deserializeStringArray(const std::string& parentKey, const std::string& key,
                                              std::vector<std::string>& value,
                                              const std::vector<std::string>& defaultValue) {
    const pugi::xml_node array = findArray(parentKey, key);
    if (!array) {
        value = defaultValue;
        return true;
    }
    std::vector<std::string> items;
    for (const pugi::xml_node item : array.children(ARRAY_ITEM_ELEMENT)) {
        // child_value gives an empty string for an item without text, which is how the writer
        // stores an empty string.
        items.emplace_back(item.child_value());
    }
    value = std::move(items);
    return true;
}

bool TXMLDeserializer::deserializeObjectArray(const std::string& parentKey, const std::string& key,
                                              std::int64_t serialVersionUID,
                                              std::vector<std::string>& keys,
                                              const std::vector<std::string>& defaultKeys) {
    const pugi::xml_node array = findArray(parentKey, key);
    keys = defaultKeys;
    if (!array) return true;
    std::vector<std::string> elementKeys;
    for (const pugi::xml_node item : array.children(ARRAY_ITEM_ELEMENT)) {
        const pugi::xml_node object = item.child(OBJECT_ELEMENT);
        if (!object) {
            // An item without an object keeps its place as an empty key, so positions in keys
            // match those in the array.
            elementKeys.emplace_back();
            continue;
        }
        std::string elementKey = object.attribute(OBJECT_KEY).value();
        // An "Object" without the key attribute reads as an empty key and was never mapped.
        // Comparing nodes, not just looking up the key, refuses it even when another object is
        // mapped under an empty key.
        if (findObject(elementKey) != object || !hasSerialVersionUID(object, serialVersionUID)) {
            return false;
        }
        elementKeys.push_back(std::move(elementKey));
    }
    keys = std::move(elementKeys);
    return true;
}

bool TXMLDeserializer::readFromStream(std::istream& stream) {
    // Loading discards the previous tree, so the handles in FKeyMapping must go first. The failure
    // paths clear again, so that later lookups find nothing rather than parts of a rejected
    // document.
    clearDocument();
    if (!FDocument.load(stream, PARSE_OPTIONS, pugi::encoding_auto) ||
        !holdsOnlyXmlText(FDocument)) {
        clearDocument();
        return false;
    }
    // Matches objects at any depth, including those inside array items. The query spells out the
    // values of OBJECT_ELEMENT and OBJECT_KEY, so it must change together with them.
    const pugi::xpath_node_set objects = FDocument.select_nodes("//Object[@ObjectKey]");
    for (const pugi::xpath_node& object : objects) {
        // try_emplace keeps the first node and reports false for a repeated key; the whole
        // document is then refused, since the key would no longer identify one object.
        if (!FKeyMapping.try_emplace(object.node().attribute(OBJECT_KEY).value(), object.node())
                 .second) {
            clearDocument();
            return false;
        }
    }
    return true;
}

void TXMLDeserializer::reset() {
    clearDocument();
}

// Leaves text untouched when it answers false, and tells an empty attribute (true) from a missing
// one (false).
bool TXMLDeserializer::findText(const std::string& parentKey, const std::string& key,
                                std::string& text) const {
    const pugi::xml_node object = findObject(parentKey);
    if (!object) return false;
    const pugi::xml_attribute attribute = object.attribute(key.c_str());
    if (!attribute) return false;
    text = attribute.value();
    return true;
}

pugi::xml_node TXMLDeserializer::findArray(const std::string& parentKey,
                                           const std::string& key) const {
    const pugi::xml_node object = findObject(parentKey);
    // child returns the first match, so a second element of the same name within the object is not
    // read.
    return object ? object.child(key.c_str()) : pugi::xml_node();
}

bool TXMLDeserializer::hasSerialVersionUID(pugi::xml_node object,
                                           std::int64_t serialVersionUID) const {
    const pugi::xml_attribute stored = object.attribute(SERIAL_VERSION_UID);
    if (!stored) return serialVersionUID == 0;
    std::int64_t number = 0;
    // The parse has to succeed before the numbers are compared; otherwise a text such as "abc"
    // could match version 0 through the initial value of number.
    return FormatSettings::parseInt64(stored.value(), number) && number == serialVersionUID;
}

}  // namespace Quendo::System::Utils::Serialization::XMLDeserializer
