// Names written as text: escaped visibly and reversibly, and measured in terminal
// columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lang/DisplayText.h"

namespace {

using Quendo::System::DisplayText::displayWidth;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::DisplayText::firstColumns;
using Quendo::System::DisplayText::needsEscaping;

// Reads escapeName's output back into the bytes it came from, where "\" is no
// delimiter.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char next = text.at(++i);
        const std::string letters = "abtnvfr";
        if (const auto at = letters.find(next); at != std::string::npos) {
            out += "\a\b\t\n\v\f\r"[at];
        } else if (next == '\\') {
            out += '\\';
        } else {
            out += static_cast<char>((next - '0') * 64 + (text.at(i + 1) - '0') * 8 +
                                     (text.at(i + 2) - '0'));
            i += 2;
        }
    }
    return out;
}

struct TShownName {
    std::string name;
    std::string shown;
};

template <typename Reader>
void expectShownAndReadBack(const std::vector<TShownName>& cases, Reader readBack) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(escapeName(c.name), c.shown);
        EXPECT_EQ(needsEscaping(c.name), c.name != c.shown);
        EXPECT_EQ(readBack(escapeName(c.name)), c.name);
    }
}

TEST(DisplayTextTest, EscapesControlCharactersAndStrayBytesReversibly) {
    expectShownAndReadBack(
        {
            {"Bücher/Übersicht 2024", "Bücher/Übersicht 2024"},
            {"evil\033[2J", "evil\\033[2J"},
            {"zwei\nZeilen\r\tund\a\b\v\f", "zwei\\nZeilen\\r\\tund\\a\\b\\v\\f"},
            {"del\x7F", "del\\177"},
            {std::string("nul\0x", 5), "nul\\000x"},
            {"c1\xC2\x85next\xC2\x9F", "c1\\302\\205next\\302\\237"},  // NEL, APC
            {"\xC2\xA0kept", "\xC2\xA0kept"},                          // U+00A0 is no control
            {"latin1 \xFC\xFF", "latin1 \\374\\377"},
            {"cut \xE2\x82", "cut \\342\\202"},
            {"漢字 e\xCC\x81", "漢字 e\xCC\x81"},
        },
        unescape);
}

#ifdef _WIN32
// Reads escapeName's output back where "\" is the delimiter: "\" followed by three
// octal digits begins an escape.
std::string unescapeWindowsPath(const std::string& text) {
    std::string out;
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && octal(text[i + 1]) && octal(text[i + 2]) &&
            octal(text[i + 3])) {
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                     (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(DisplayTextTest, WindowsPathsKeepSingleDelimitersAndTheirNamesEscapes) {
    expectShownAndReadBack(
        {
            {"C:\\Quendo\\a.txt", "C:\\Quendo\\a.txt"},
            {"C:\\", "C:\\"},
            {"\\\\server\\share\\Daten\\", "\\\\server\\share\\Daten\\"},
            {"C:\\del\x7F\\x", "C:\\del\\177\\x"},
            {"C:\\c1\xC2\x85\\b.txt", "C:\\c1\\302\\205\\b.txt"},         // NEL
            {"C:\\half\xED\xA0\x80.txt", "C:\\half\\355\\240\\200.txt"},  // lone U+D800
        },
        unescapeWindowsPath);
}
#else
TEST(DisplayTextTest, ABackslashInAPosixNameIsEscaped) {
    expectShownAndReadBack(
        {
            {"back\\slash", "back\\\\slash"},
            {"\\033", "\\\\033"},  // a name that looks escaped stays apart from one that is
            {"/srv/C:\\Quendo\\a.txt", "/srv/C:\\\\Quendo\\\\a.txt"},
        },
        unescape);
}
#endif

TEST(DisplayTextTest, CountsTerminalColumns) {
    const struct {
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"Größe", 5},
        {"漢字", 4},              // East Asian wide
        {"\xEF\xBC\xA1", 2},      // U+FF21, full-width A
        {"\xF0\x9F\x98\x80", 2},  // U+1F600, an emoji of width W
        {"e\xCC\x81", 1},         // e and a combining acute accent
        {"\xE2\x80\x8B", 0},      // U+200B zero width space
        {"\xC2\xAD", 1},          // soft hyphen, as wcwidth counts it
        {"\xE1\x85\xA0", 0},      // U+1160, a Hangul medial vowel
        {"a\nb", 4},              // as "a\nb" is shown escaped
        {"\033", 4},              // "\033"
        {"\xC2\x85", 8},          // "\302\205"
        {"\xFF", 4},              // "\377"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(displayWidth(c.text), c.columns);
        EXPECT_EQ(displayWidth(escapeName(c.text)), c.columns);
    }
}

TEST(DisplayTextTest, CutsWholeCharactersAtAColumn) {
    const struct {
        std::string text;
        std::size_t columns;
        std::string taken;
    } cases[] = {
        {"", 3, ""},
        {"abc", 2, "ab"},
        {"Bär", 2, "Bä"},
        {"漢字x", 3, "漢"},                // a wide character is not cut in half
        {"ae\xCC\x81x", 2, "ae\xCC\x81"},  // the mark stays with its letter
        {"a\xC3", 1, "a"},                 // a stray byte takes the four columns of \303
        {"ab", 5, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(firstColumns(c.text, c.columns), c.taken);
    }
}

}  // namespace
