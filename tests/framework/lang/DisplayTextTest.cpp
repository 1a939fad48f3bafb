// Names written as text: escaped visibly and reversibly, and measured in terminal
// columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lang/DisplayText.h"
#include "tests/framework/lang/ShownNames.h"

namespace {

using Quendo::System::DisplayText::displayWidth;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::DisplayText::firstColumns;
using Quendo::Testing::expectShownAndReadBack;
using Quendo::Testing::unescape;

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
