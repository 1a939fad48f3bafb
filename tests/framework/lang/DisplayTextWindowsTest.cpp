// Escaped names where "\" is the path delimiter.

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/lang/ShownNames.h"

namespace {

using Quendo::Testing::expectShownAndReadBack;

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

}  // namespace
