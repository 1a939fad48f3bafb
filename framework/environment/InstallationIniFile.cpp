#include "framework/environment/InstallationIniFile.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/SmallFile.h"

namespace Quendo::Common::Utils::InstallationIniFile {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

bool TInstallationIniFile::load(const std::string& path, std::uint32_t& error) {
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
        if (digits.starts_with('-')) return 0;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

std::vector<std::string> TInstallationIniFile::readSectionValues(const std::string& section) const {
    // TMemIniFileEx answers single entries only. Its written form is the listing: one
    // "[name]" line per section, then one "name=value" line per entry. Entries read
    // from a file never start with "[" and end with "]" together (such a line is read
    // as a section), so the two kinds of line cannot be confused.
    std::ostringstream written;
    FIni.writeToStream(written);
    const std::string document = written.str();
    const std::string wanted = lowerAscii(section);
    std::vector<std::string> values;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < document.size()) {
        std::size_t end = document.find("\r\n", pos);
        if (end == std::string::npos) end = document.size();
        const std::string_view line = std::string_view(document).substr(pos, end - pos);
        pos = end + 2;
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            inSection = lowerAscii(line.substr(1, line.size() - 2)) == wanted;
        } else if (inSection) {
            values.emplace_back(line);
        }
    }
    return values;
}

}  // namespace Quendo::Common::Utils::InstallationIniFile
