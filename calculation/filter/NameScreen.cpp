/*
 * Fills and searches the tables by which TNameScreen rules names out. Beginnings and endings go
 * straight into hashed bits, while contained literals are only collected until finish() builds the
 * skip table from them. So finish() has to run after the last addInfix and before the first
 * mayMatch.
 */
#include "calculation/filter/NameScreen.h"

#include <algorithm>

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::NameScreen {

void TNameScreen::TEdges::set(std::uint32_t key) {
    const std::uint32_t slot = slotOf(key | 0x202020u);
    FBits[slot / 64] |= std::uint64_t{1} << (slot % 64);
}

void TNameScreen::TEdges::add(std::string_view literal, bool fromEnd) {
    // From the end, index 0 is the last character: ".tmp" gives p, m, t, the order in which
    // mayMatch passes a name's end.
    const auto at = [&](std::size_t i) -> std::uint32_t {
        return static_cast<unsigned char>(fromEnd ? literal[literal.size() - 1 - i] : literal[i]);
    };
    if (literal.size() == 1) {
        FHasSingles = true;
        FSingles[fold(static_cast<unsigned char>(at(0)))] = true;
    } else if (literal.size() == 2) {
        for (std::uint32_t third = 0; third < 256; ++third) set(at(0) | at(1) << 8 | third << 16);
    } else {
        set(at(0) | at(1) << 8 | at(2) << 16);
    }
}

void TNameScreen::addBeginning(std::string_view literal) {
    if (literal.empty()) {
        FAnyName = true;
    } else {
        FBeginnings.add(literal, false);
    }
}

void TNameScreen::addEnding(std::string_view literal, bool asciiOnly) {
    if (literal.empty()) {
        FAnyName = true;
        return;
    }
    FEndings.add(literal, true);
    FAsciiEndings = FAsciiEndings || asciiOnly;
}

void TNameScreen::addInfix(std::string_view literal) {
    if (literal.empty()) {
        FAnyName = true;
        return;
    }
    std::string folded;
    for (const char c : literal) folded += static_cast<char>(fold(static_cast<unsigned char>(c)));
    FInfixes.push_back(std::move(folded));
}

void TNameScreen::finish() {
    if (FInfixes.empty()) return;
    // Starting at 255 caps the window, so that every skip fits an unsigned char.
    FShortest = 255;
    for (const std::string& infix : FInfixes) FShortest = std::min(FShortest, infix.size());
    // Horspool's table over the first FShortest characters of every literal; a
    // character that ends one of those windows skips nothing and is looked at.
    FSkip.fill(static_cast<unsigned char>(FShortest));
    // With "cache" and "tmp" the windows are "cac" and "tmp": c and p get 0, a and m 1, t 2, all
    // others 3.
    for (const std::string& infix : FInfixes) {
        for (std::size_t i = 0; i < FShortest; ++i) {
            auto& skip = FSkip[static_cast<unsigned char>(infix[i])];
            skip = std::min(skip, static_cast<unsigned char>(FShortest - 1 - i));
        }
    }
    // The fold maps a character and its other case to one byte; the table is looked
    // up with the name's characters as they are.
    for (unsigned c = 0; c < 256; ++c) FSkip[c] = FSkip[fold(static_cast<unsigned char>(c))];
}

bool TNameScreen::holdsInfix(std::string_view name) const {
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t n = name.size();
    // "my.tmp" with the literals "cache" and "tmp": "." at 2 skips 3, "p" at 5 skips 0, and the
    // window from 3 matches "tmp".
    for (std::size_t end = FShortest - 1; end < n;) {
        const unsigned skip = FSkip[p[end]];
        if (skip != 0) {
            end += skip;
            continue;
        }
        const std::size_t start = end + 1 - FShortest;
        for (const std::string& infix : FInfixes) {
            if (start + infix.size() > n) continue;
            std::size_t i = 0;
            while (i < infix.size() && fold(p[start + i]) == static_cast<unsigned char>(infix[i]))
                ++i;
            if (i == infix.size()) return true;
        }
        ++end;
    }
    return false;
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::NameScreen
