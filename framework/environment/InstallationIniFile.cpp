/*
 * Loads one size-limited INI file into memory and answers text and number reads from that copy.
 * Call load first; the read methods do not go back to the file.
 */
#include "framework/environment/InstallationIniFile.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/SmallFile.h"

namespace Quendo::Common::Utils::InstallationIniFile {

bool TInstallationIniFile::load(const std::string& path, std::uint32_t& error) {
    // Clearing before the read keeps a failed load from leaving the previous file's entries
    // behind.
    FIni.clear();
    std::string content;
    if (!Quendo::Platform::readSmallFile(path, MAX_SIZE, content, error)) return false;
    // Reading from memory cannot fail.
    std::istringstream stream(std::move(content));
    FIni.loadFromStream(stream);
    return true;
}

std::string TInstallationIniFile::readString(const std::string& section,
                                             const std::string& ident) const {
    return FIni.readString(section, ident, "");
}

std::int32_t TInstallationIniFile::readInteger(const std::string& section,
                                               const std::string& ident) const {
    const std::string text = readString(section, ident);
    std::string_view digits = text;
    // from_chars takes a "-" sign only.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        // Without this check "+-5" would lose its plus sign and be read as -5.
        if (digits.starts_with('-')) return 0;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Both tests are needed: "3000000000" reports an overflow, while "12abc" converts to 12 but
    // stops before the end. An empty text fails the first test.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

std::vector<std::string> TInstallationIniFile::readSectionValues(const std::string& section) const {
    return FIni.readSectionValues(section);
}

}  // namespace Quendo::Common::Utils::InstallationIniFile
