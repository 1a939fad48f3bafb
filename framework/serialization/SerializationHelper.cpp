/*
 * Moves whole documents between files and strings for the file functions of TSerializationHelper,
 * and reduces the platform layer's error codes to true or false.
 */
#include "framework/serialization/SerializationHelper.h"

#include <cstdint>
#include <string_view>

#include "framework/lang/Utf8.h"
#include "platform/FileContent.h"

namespace Quendo::System::Utils::Serialization::SerializationHelper::detail {

bool writeFileText(const std::string& path, const std::string& text) {
    // Callers learn success alone, as for reading.
    std::uint32_t error = 0;
    return Quendo::Platform::writeFileContent(path, text, error);
}

bool readFileText(const std::string& path, std::string& text) {
    using Quendo::System::Utf8::UTF8_BOM;
    std::uint32_t error = 0;
    if (!Quendo::Platform::readRegularFile(path, Quendo::Platform::MAX_DOCUMENT_SIZE, text,
                                           error)) {
        return false;
    }
    // The mark itself is 3 bytes, so a file holding nothing else passes this test and gives an
    // empty text with true, while 2 bytes fail.
    if (text.size() < UTF8_BOM.size()) return false;
    if (std::string_view(text).starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
    return true;
}

}  // namespace Quendo::System::Utils::Serialization::SerializationHelper::detail
