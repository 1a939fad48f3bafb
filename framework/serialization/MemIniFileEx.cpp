/*
 * Turns INI text into sections and entries held in vectors and writes them back in the same order.
 * Loading reads all bytes, settles the encoding, clears the old content and then parses; lookups
 * go through findValue, while writeString and parse both create sections through addSection. Hash
 * indexes map lower-cased names to vector positions, which stay right as the vectors grow,
 * provided that an element and its index record are added together.
 */
#include "framework/serialization/MemIniFileEx.h"

#include <cstdint>
#include <string_view>

#include "framework/lang/AsciiText.h"
#include "framework/lang/Utf8.h"

namespace Quendo::System::Utils::Serialization::MemIniFileEx {

using Quendo::System::AsciiText::lowerAsciiText;
using Quendo::System::Utf8::appendUtf8;
using Quendo::System::Utf8::UTF8_BOM;

namespace {

// Windows-1252 0x80 to 0x9F; the five unassigned bytes keep their C1 code points, as
// Windows converts them.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's buffer, so it must be copied before it is stored.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// parse trims these edges, so such a text would come back shorter than it was written. An empty
// text passes.
bool hasBlankEdge(std::string_view text) {
    return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

// Line breaks and NUL end a line early; text that is not UTF-8 would make the
// whole document read back as Windows-1252, changing every other text in it.
bool cannotBeCarried(std::string_view text) {
    // The explicit length 3 keeps the NUL in the searched set; a view built from the bare literal
    // would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
           !Quendo::System::Utf8::isValidUtf8(text);
}

std::string decodeWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            // Byte 0x80 takes element 0, U+20AC, which needs three bytes in UTF-8.
            appendUtf8(out, CP1252_HIGH[byte - 0x80]);
        } else {
            // From 0xA0 upwards the byte value is the code point: 0xE4 becomes U+00E4.
            appendUtf8(out, byte);
        }
    }
    return out;
}

std::string toUtf8(std::string raw) {
    std::string_view text(raw);
    // The mark is dropped before the check, so it does not end up as three stray characters when
    // the rest has to be decoded as Windows-1252.
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    if (!Quendo::System::Utf8::isValidUtf8(text)) return decodeWindows1252(text);
    // text is a view into raw, so raw may change only here, after the last use of its characters.
    if (text.size() != raw.size()) raw.erase(0, UTF8_BOM.size());
    return raw;
}

}  // namespace

bool TMemIniFileEx::sectionExists(const std::string& section) const {
    return FSectionIndex.contains(lowerAsciiText(section));
}

bool TMemIniFileEx::valueExists(const std::string& section, const std::string& ident) const {
    return findValue(section, ident) != nullptr;
}

std::string TMemIniFileEx::readString(const std::string& section, const std::string& ident,
                                      const std::string& defaultValue) const {
    const std::string* value = findValue(section, ident);
    return value != nullptr ? *value : defaultValue;
}

// A missing section and one without entries both give an empty vector; sectionExists tells them
// apart.
std::vector<std::string> TMemIniFileEx::readSectionValues(const std::string& section) const {
    std::vector<std::string> values;
    const auto found = FSectionIndex.find(lowerAsciiText(section));
    if (found == FSectionIndex.end()) return values;
    for (const auto& [name, value] : FSections[found->second].entries) {
        values.push_back(name + '=' + value);
    }
    return values;
}

bool TMemIniFileEx::writeString(const std::string& section, const std::string& ident,
                                const std::string& value) {
    // A "]" inside the name is allowed, because parse strips just the outer pair: "a]b" is written
    // as "[a]b]" and reads back whole.
    if (section.empty() || cannotBeCarried(section) || hasBlankEdge(section)) return false;
    // These names would read back as something else: "a=b" with value "c" gives the line "a=b=c",
    // read as "a" with value "b=c"; a leading ";" makes the line a comment, and "[x" with value
    // "y]" looks like a header.
    if (ident.empty() || cannotBeCarried(ident) || hasBlankEdge(ident) ||
        ident.find('=') != std::string::npos || ident.front() == ';' || ident.front() == '[') {
        return false;
    }
    if (cannotBeCarried(value) || hasBlankEdge(value)) return false;
    // Comes after all checks, so a refused entry does not leave a new empty section behind.
    TSection& target = addSection(section);
    const auto [position, added] =
        target.index.try_emplace(lowerAsciiText(ident), target.entries.size());
    if (added) {
        target.entries.emplace_back(ident, value);
    } else {
        // Only the value changes; the entry keeps its position and its first spelling.
        target.entries[position->second].second = value;
    }
    return true;
}

void TMemIniFileEx::clear() {
    FSections.clear();
    FSectionIndex.clear();
}

bool TMemIniFileEx::loadFromStream(std::istream& stream) {
    std::string raw;
    char buffer[65536];
    // The last, short block makes read fail although it delivered bytes, hence the gcount test:
    // 70000 bytes arrive as 65536 and then 4464.
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        raw.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    // Reaching the end sets the fail bit but not the bad bit. The test precedes clear, so a failed
    // read keeps the old content.
    if (stream.bad()) return false;
    clear();
    parse(toUtf8(std::move(raw)));
    return true;
}

bool TMemIniFileEx::writeToStream(std::ostream& stream) const {
    for (std::size_t i = 0; i < FSections.size(); ++i) {
        if (i > 0) stream << "\r\n";
        stream << '[' << FSections[i].name << "]\r\n";
        for (const auto& [name, value] : FSections[i].entries) {
            stream << name << '=' << value << "\r\n";
        }
    }
    stream.flush();
    // A failed write leaves the stream in its error state, so one test at the end covers all the
    // output above.
    return static_cast<bool>(stream);
}

// The pointer leads into the entry vector and holds only until the content is next changed.
const std::string* TMemIniFileEx::findValue(const std::string& section,
                                            const std::string& ident) const {
    const auto s = FSectionIndex.find(lowerAsciiText(section));
    if (s == FSectionIndex.end()) return nullptr;
    const TSection& found = FSections[s->second];
    const auto e = found.index.find(lowerAsciiText(ident));
    return e != found.index.end() ? &found.entries[e->second].second : nullptr;
}

// The index record takes the current size, which is the position push_back then fills. The
// returned reference holds until another section is added, since growth may move the sections.
TMemIniFileEx::TSection& TMemIniFileEx::addSection(const std::string& name) {
    const auto [position, added] =
        FSectionIndex.try_emplace(lowerAsciiText(name), FSections.size());
    if (added) FSections.push_back(TSection{name, {}, {}});
    return FSections[position->second];
}

void TMemIniFileEx::parse(const std::string& text) {
    TSection* current = nullptr;  // re-taken at every header, so growth of FSections is safe
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = trimBlanks(std::string_view(text).substr(start, end - start));
        // CR LF counts as one line end. At the end of the text compare sees an empty rest, and
        // start moves past the size, ending the loop.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            current = &addSection(std::string(trimBlanks(line.substr(1, line.size() - 2))));
            continue;
        }
        // The first "=" divides the line, so a value may contain more of them.
        const auto equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        const std::string_view name = trimBlanks(line.substr(0, equals));
        if (name.empty()) continue;
        // The first of repeated entries counts.
        if (current->index.try_emplace(lowerAsciiText(name), current->entries.size()).second) {
            current->entries.emplace_back(std::string(name),
                                          std::string(trimBlanks(line.substr(equals + 1))));
        }
    }
}

}  // namespace Quendo::System::Utils::Serialization::MemIniFileEx
