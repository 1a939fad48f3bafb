#include "framework/serialization/XMLObjectSerializerBase.h"

namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase {

void TXMLObjectSerializerBase::clearDocument() {
    FKeyMapping.clear();
    FDocument.reset();
}

pugi::xml_node TXMLObjectSerializerBase::findObject(const std::string& key) const {
    const auto found = FKeyMapping.find(key);
    return found != FKeyMapping.end() ? found->second : pugi::xml_node();
}

}  // namespace Quendo::System::Utils::Serialization::XMLObjectSerializerBase
