#pragma once
// Names and how escapeName shows them, checked both ways: shown as expected, told
// apart by needsEscaping, and read back into the same bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lang/DisplayText.h"

namespace Quendo::Testing {

// Reads escapeName's output back into the bytes it came from, where "\" is no
// delimiter.
inline std::string unescape(const std::string& text) {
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
        EXPECT_EQ(Quendo::System::DisplayText::escapeName(c.name), c.shown);
        EXPECT_EQ(Quendo::System::DisplayText::needsEscaping(c.name), c.name != c.shown);
        EXPECT_EQ(readBack(Quendo::System::DisplayText::escapeName(c.name)), c.name);
    }
}

}  // namespace Quendo::Testing
