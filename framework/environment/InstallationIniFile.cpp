#include "framework/environment/InstallationIniFile.h"

#include <cerrno>
#include <charconv>
#include <sstream>
#include <string_view>
#include <utility>

#include "framework/lang/Utf8.h"
#include "platform/ErrorCodes.h"
#include "platform/SmallFile.h"

namespace Quendo::Common::Utils::InstallationIniFile {
namespace {

using Quendo::System::Utf8::decodeUtf8;
using Quendo::System::Utf8::findInvalidUtf8;

// Whether the only fault of text is a UTF-8 sequence cut off at its end. Text in
// Windows-1252 has its first stray byte earlier, or one that starts no sequence.
bool endsInsideCharacter(std::string_view text) {
    const std::size_t invalid = findInvalidUtf8(text);
    if (invalid == std::string_view::npos) return false;
    const auto lead = static_cast<unsigned char>(text[invalid]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() - invalid >= length) return false;
    for (std::size_t i = invalid + 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

// Whether text stops inside a line that a whole file would not end with: neither an
// entry, a section, a comment nor blanks.
bool endsInsideLine(std::string_view text) {
    if (text.ends_with('\n') || text.ends_with('\r')) return false;
    std::string_view last = text.substr(text.find_last_of("\r\n") + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    if (last.empty() || last.front() == ';' || last.front() == '#') return false;
    if (last.front() == '[') return !last.ends_with(']');
    return last.find('=') == std::string_view::npos;
}

// The text of a whole file, a UTF-16 one as UTF-8; NONE when it can be read.
eIniFileProblem decodeContent(std::string& content) {
    if (content.empty()) return eIniFileProblem::EMPTY;
    const bool littleEndian = content.starts_with("\xFF\xFE");
    if (littleEndian || content.starts_with("\xFE\xFF")) {
        if (content.size() % 2 != 0) return eIniFileProblem::TRUNCATED;
        bool wellFormed = true;
        content = Quendo::System::Utf8::utf16ToUtf8(std::string_view(content).substr(2),
                                                    !littleEndian, &wellFormed);
        if (!wellFormed) return eIniFileProblem::BAD_UTF16;
    }
    if (content.find('\0') != std::string::npos) return eIniFileProblem::NOT_TEXT;
    if (endsInsideCharacter(content) || endsInsideLine(content)) {
        return eIniFileProblem::TRUNCATED;
    }
    return eIniFileProblem::NONE;
}

}  // namespace

std::string problemText(eIniFileProblem problem, std::uint32_t error) {
    switch (problem) {
        case eIniFileProblem::NONE:
            return "none";
        case eIniFileProblem::UNREADABLE:
        case eIniFileProblem::TOO_LARGE:
            return Quendo::Platform::systemErrorMessage(error);
        case eIniFileProblem::EMPTY:
            return "the file is empty";
        case eIniFileProblem::NOT_TEXT:
            return "the file holds NUL bytes and is no text";
        case eIniFileProblem::BAD_UTF16:
            return "the file holds invalid UTF-16";
        case eIniFileProblem::TRUNCATED:
            break;
    }
    return "the file ends inside a line";
}

eIniFileProblem TInstallationIniFile::load(const std::string& path, std::uint32_t& error) {
    FIni.clear();
    std::string content;
    if (!Quendo::Platform::readSmallFile(path, MAX_SIZE, content, error)) {
        return error == Quendo::Platform::windowsErrorFromErrno(EFBIG)
                   ? eIniFileProblem::TOO_LARGE
                   : eIniFileProblem::UNREADABLE;
    }
    if (const auto problem = decodeContent(content); problem != eIniFileProblem::NONE) {
        return problem;
    }
    // Reading from memory cannot fail.
    std::istringstream stream(std::move(content));
    FIni.loadFromStream(stream);
    return eIniFileProblem::NONE;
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
