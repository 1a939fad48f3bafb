// Wildcard masks: the syntax table, characters beyond ASCII and raw name bytes.

#include <gtest/gtest.h>

#include <string>

#include "calculation/filter/WildcardMask.h"
#include "framework/lang/RegularExpression.h"

namespace {

using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask::TWildcardMask;

// UTF-8 spelled out byte by byte, so the source file's encoding does not matter.
#define A_UML "\xC3\xA4"      // U+00E4
#define CAP_A_UML "\xC3\x84"  // U+00C4
#define O_UML "\xC3\xB6"      // U+00F6
#define CAP_O_UML "\xC3\x96"  // U+00D6
#define EURO "\xE2\x82\xAC"   // U+20AC, three bytes

struct TMaskCase {
    const char* mask;
    std::string text;
    bool expected;
};

const TMaskCase kMaskCases[] = {
    // whole text, letter case ignored
    {"abc", "ABC", true},
    {"abc", "abcd", false},
    {"abc", "xabc", false},
    {"", "", true},
    {"", "a", false},
    // "*"
    {"*", "", true},
    {"*", "anything.at.all", true},
    {"abc*", "abcdef", true},
    {"abc*", "xabc", false},
    {"*.exe", "SETUP.EXE", true},
    {"*.exe", "setup.exe.bak", false},
    {"*priv*", "xPRIVATEy", true},
    {"*priv*", "prix", false},
    {"*a*b", "ab", true},
    {"*a*b", "ba", false},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
    {"*x*y*z", "xyzxyzq", false},
    {"*x*y*z", "xyzxyz", true},
    {"**.txt", "a.txt", true},
    // "*.*" matches everything, also names without a dot
    {"*.*", "noextension", true},
    {"*.*", "", true},
    // "?" is exactly one character, also one of several bytes
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"a?c", "abbc", false},
    {"a?c", "a" A_UML "c", true},
    {"a??c", "a" A_UML "c", false},
    {"*???", EURO "b", false},
    {"*??", EURO "b", true},
    {"a?b", "a\nb", true},
    // sets, ranges, negation
    {"[a-c]x", "Bx", true},
    {"[A-C]x", "bx", true},
    {"[a-c]x", "dx", false},
    {"[!a-c]x", "dx", true},
    {"[!a-c]x", "Ax", false},
    {"[!a-c]x", A_UML "x", true},
    {"[a-c]x", A_UML "x", false},
    {"[xyz0-9]", "7", true},
    {"[xyz0-9]", "Y", true},
    {"[xyz0-9]", "w", false},
    {"[]]", "]", true},
    {"[!]]", "a", true},
    {"[!]]", "]", false},
    {"a[-]b", "a-b", true},
    {"[a-]", "-", true},
    {"[z-a]", "m", false},
    {"[!z-a]", "m", true},
    {"[abc", "[ABC", true},
    {"[abc", "a", false},
    {"*[0-9][0-9].log", "server07.LOG", true},
    {"*[0-9][0-9].log", "server7.log", false},
    // bytes that are not valid UTF-8 are characters of their own
    {"*.dat", "\xFF\xFE.dat", true},
    {"?.dat", "\xFF.dat", true},
    {"??.dat", "\xC3.dat", false},
    {"*ab*",
     "\xC3"
     "ab\x80",
     true},
    // masks beyond ASCII fold letter case the Unicode way
    {"*." A_UML "bc", "X." CAP_A_UML "BC", true},
    {A_UML "?", CAP_A_UML "\n", true},
    {"[" A_UML "-" O_UML "]l", CAP_O_UML "l", true},
    {"[!" A_UML "]x", CAP_A_UML "x", false},
    {"[!" A_UML "]x", "bx", true},
    {"a.b" A_UML, "aXb" A_UML, false},
    {"(" A_UML ")+", "(" A_UML ")+", true},
    {"[" O_UML "-" A_UML "]", A_UML, false},
};

TEST(WildcardMaskTest, SyntaxTable) {
    for (const TMaskCase& c : kMaskCases) {
        const TWildcardMask mask(c.mask);
        EXPECT_EQ(mask.isMatch(c.text), c.expected)
            << "mask \"" << c.mask << "\", text \"" << c.text << "\"";
    }
}

TEST(WildcardMaskTest, NonUtf8MaskBeyondAsciiIsRefused) {
    EXPECT_THROW(TWildcardMask("*.\xC3"
                               "x\xE4"),
                 Quendo::System::RegularExpressions::ERegularExpressionError);
}

}  // namespace
