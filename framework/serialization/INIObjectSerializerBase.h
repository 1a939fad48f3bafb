#pragma once
// What the INI serializer and deserializer share: the document and the text forms of
// values that are not plain INI text (byte arrays: two lower-case hexadecimal digits
// per byte).
//
// Layout: every object is a section named by its unique key, holding
// "SerialVersionUID" and its values as entries named by the property keys. Texts
// with spaces at their edges or a leading double quote are written in double quotes,
// as INI lines lose edge spaces. Arrays of texts are one comma-separated entry; an
// item is put in double quotes (inner quotes doubled) when it is empty or holds a
// comma, a double quote or a space or tab.
// Not thread-safe: one thread at a time.

#include <string>
#include <string_view>
#include <vector>

#include "framework/security/Hex.h"
#include "framework/serialization/MemIniFileEx.h"

namespace Quendo::System::Utils::Serialization::INIObjectSerializerBase {

using MemIniFileEx::TMemIniFileEx;

inline constexpr const char* SERIAL_VERSION_UID = "SerialVersionUID";

class TINIObjectSerializerBase {
public:
    virtual ~TINIObjectSerializerBase() = default;

protected:
    static std::string quoteText(const std::string& text);
    static std::string unquoteText(const std::string& text);
    static std::string formatCommaText(const std::vector<std::string>& items);
    static std::vector<std::string> parseCommaText(std::string_view text);

    TMemIniFileEx FINIFile;
    Hex::THexEncoding FHexEncoding;
};

}  // namespace Quendo::System::Utils::Serialization::INIObjectSerializerBase
