/*
 * Supplies the character test and the object lookup by key that the XML reader and writer share.
 */
#include "framework/serialization/XMLObjectSerializerBase.h"

namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase {

bool isXmlText(std::string_view text) {
    for (const char c : text) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
    }
    return true;
}

void TXMLObjectSerializerBase::clearDocument() {
    FKeyMapping.clear();
    FDocument.reset();
}

pugi::xml_node TXMLObjectSerializerBase::findObject(const std::string& key) const {
    const auto found = FKeyMapping.find(key);
    return found != FKeyMapping.end() ? found->second : pugi::xml_node();
}

}  // namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase
