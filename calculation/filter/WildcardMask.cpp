/*
 * Matches file names against wildcard masks without regard to letter case. Construction does the
 * costly part: a mask with bytes beyond ASCII becomes a regular expression, while an ASCII mask is
 * split into tokens, and simple token lists are reduced to one lower-case literal and a shape.
 * isMatch then only chooses the test for that shape. Literals are lowered in advance and the text
 * is lowered during comparison, so nothing is copied per match. The token matcher steps through
 * the text by whole UTF-8 characters, so a wildcard does not stop in the middle of one.
 */
#include "calculation/filter/WildcardMask.h"

#include <algorithm>
#include <cctype>

#include "calculation/filter/Common.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/Utf8.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask {

using Quendo::System::RegularExpressions::TRegularExpression;

namespace {

// Larger than the highest code point, 0x10FFFF, so in maskToExpression a range from an invalid
// byte to a real character counts as backwards.
constexpr char32_t INVALID_BYTE = 0xFFFFFFFF;

unsigned char lowerAscii(unsigned char c) {
    return static_cast<unsigned char>(Quendo::System::AsciiText::lowerAscii(static_cast<char>(c)));
}
unsigned char upperAscii(unsigned char c) {
    return static_cast<unsigned char>(Quendo::System::AsciiText::upperAscii(static_cast<char>(c)));
}

bool inRange(unsigned char c, unsigned char lo, unsigned char hi) {
    return lo <= c && c <= hi;
}

// The code point at pos and its length in bytes; a byte that does not start a valid
// UTF-8 sequence is one character of its own (INVALID_BYTE).
char32_t decode(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto decoded = Quendo::System::Utf8::decodeUtf8(text, pos);
    if (decoded.length == 0) {
        // A length of 1 instead of 0 makes sure that loops adding the length move on.
        length = 1;
        return INVALID_BYTE;
    }
    length = decoded.length;
    return decoded.codePoint;
}

// pos must lie inside the text, as the byte there is read unchecked. ASCII bytes skip the
// decoding.
std::size_t charLength(std::string_view text, std::size_t pos) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) return 1;
    std::size_t length = 1;
    decode(text, pos, length);
    return length;
}

// Only text is folded, so lowered must be in lower case already: "ReadMe" equals "readme", but no
// text equals a second argument of "ReadMe".
bool equalsLowered(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerAscii(static_cast<unsigned char>(text[i])) !=
            static_cast<unsigned char>(lowered[i])) {
            return false;
        }
    }
    return true;
}

bool containsLowered(std::string_view text, std::string_view lowered) {
    if (lowered.empty()) return true;
    if (text.size() < lowered.size()) return false;
    for (std::size_t start = 0; start + lowered.size() <= text.size(); ++start) {
        if (equalsLowered(text.substr(start, lowered.size()), lowered)) return true;
    }
    return false;
}

// Position of the "]" that closes a set whose members start at first, or npos.
std::size_t closingBracket(std::string_view mask, std::size_t first) {
    if (first >= mask.size()) return std::string_view::npos;
    // A "]" in first place is a member, so the search starts after it. In "[]a]" first is 1 and
    // the result is 3; in "[]" nothing is found and the bracket stays literal. A set that is found
    // therefore has at least one member.
    return mask.find(']', mask[first] == ']' ? first + 1 : first);
}

void appendEscaped(std::string& out, std::string_view ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    // ASCII punctuation is escaped to lose its meaning in the expression. Letters and digits must
    // stay bare, because a backslash would give them one, as in "\d". ch must not be empty; only
    // its first byte is examined.
    if (c < 0x80 && !std::isalnum(c)) out += '\\';
    out.append(ch);
}

// The regular expression for a mask with characters beyond ASCII; "(?s)" lets "?" and
// "*" match line breaks, which POSIX names may hold.
std::string maskToExpression(std::string_view mask) {
    std::string out = "(?s)^";
    std::size_t pos = 0;
    while (pos < mask.size()) {
        const char c = mask[pos];
        if (c == '*') {
            // A run of stars yields a single ".*", since more would match the same texts with
            // extra backtracking.
            if (!(pos > 0 && mask[pos - 1] == '*')) out += ".*";
            ++pos;
            continue;
        }
        if (c == '?') {
            out += '.';
            ++pos;
            continue;
        }
        const bool negated = c == '[' && pos + 1 < mask.size() && mask[pos + 1] == '!';
        const std::size_t first = pos + 1 + (negated ? 1 : 0);
        const std::size_t close = c == '[' ? closingBracket(mask, first) : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view members = mask.substr(first, close - first);
            std::string set;
            std::size_t m = 0;
            while (m < members.size()) {
                std::size_t loLength = 1;
                const char32_t lo = decode(members, m, loLength);
                const std::string_view loText = members.substr(m, loLength);
                m += loLength;
                // The hyphen makes a range only when a member follows it. In "ä-" it is the last
                // one, so the next round adds it as a plain member.
                if (m + 1 < members.size() && members[m] == '-') {
                    std::size_t hiLength = 1;
                    const char32_t hi = decode(members, m + 1, hiLength);
                    const std::string_view hiText = members.substr(m + 1, hiLength);
                    m += 1 + hiLength;
                    if (lo > hi) continue;  // a backwards range is empty
                    appendEscaped(set, loText);
                    set += '-';
                    appendEscaped(set, hiText);
                } else {
                    appendEscaped(set, loText);
                }
            }
            // Empty only if every member was part of a backwards range. "[ü-a]" then matches no
            // character and "[!ü-a]" any one; an empty pair of brackets would not mean that in the
            // expression.
            if (set.empty()) {
                out += negated ? "." : "(*FAIL)";
            } else {
                out += negated ? "[^" : "[";
                out += set;
                out += ']';
            }
            pos = close + 1;
        } else {
            // Also reached by a "[" that is never closed, which is escaped like other punctuation.
            const std::size_t length = charLength(mask, pos);
            appendEscaped(out, mask.substr(pos, length));
            pos += length;
        }
    }
    // "\z" accepts only the very end, whereas "$" would also accept a position before a final line
    // break. "ä*.txt" becomes "(?s)^ä.*\.txt\z".
    out += "\\z";
    return out;
}

}  // namespace

// Chooses FShape and fills what that shape reads: FRegex for REGEX, FTokens for TOKENS, FLiteral
// for the literal forms. "*.*" has to be caught first, because its tokens would make it CONTAINS
// with "." and "README" would no longer match.
TWildcardMask::TWildcardMask(std::string_view mask) : FMask(mask) {
    if (FMask == "*.*") {
        FShape = eShape::ALL;
        return;
    }
    const bool ascii = std::all_of(FMask.begin(), FMask.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        FShape = eShape::REGEX;
        FRegex = std::make_unique<TRegularExpression>(maskToExpression(FMask));
        return;
    }
    parseAscii();

    const auto is = [&](std::size_t i, eTokenKind kind) { return FTokens[i].kind == kind; };
    const std::size_t n = FTokens.size();
    // A "?" or a set needs the token matcher, so such masks keep the default shape TOKENS.
    const bool plain = std::all_of(FTokens.begin(), FTokens.end(), [](const TToken& t) {
        return t.kind == eTokenKind::LITERAL || t.kind == eTokenKind::STAR;
    });
    if (!plain) return;
    // An empty mask leaves FLiteral empty and so matches only an empty text.
    if (n == 0) {
        FShape = eShape::EXACT;
    } else if (n == 1 && is(0, eTokenKind::STAR)) {
        FShape = eShape::ALL;
    } else if (n == 1) {
        FShape = eShape::EXACT;
        FLiteral = FTokens[0].literal;
    } else if (n == 2 && is(1, eTokenKind::STAR)) {
        FShape = eShape::PREFIX;
        FLiteral = FTokens[0].literal;
    } else if (n == 2) {
        FShape = eShape::SUFFIX;
        FLiteral = FTokens[1].literal;
    } else if (n == 3 && is(0, eTokenKind::STAR) && is(2, eTokenKind::STAR)) {
        FShape = eShape::CONTAINS;
        FLiteral = FTokens[1].literal;
    }
    // Comes last because the branches above copy their literal out of the tokens.
    if (FShape != eShape::TOKENS) FTokens.clear();
}

// Splits an ASCII mask into FTokens: "Ab?[!0-9]*" gives the literal "ab", ANY_ONE, a negated set 0
// to 9 and a star. Runs of stars and runs of plain characters each become one token, which the
// shape choice in the constructor relies on.
void TWildcardMask::parseAscii() {
    const std::string_view mask = FMask;
    std::size_t pos = 0;
    while (pos < mask.size()) {
        const char c = mask[pos];
        if (c == '*') {
            if (FTokens.empty() || FTokens.back().kind != eTokenKind::STAR) {
                FTokens.push_back({eTokenKind::STAR, {}, {}, false});
            }
            ++pos;
            continue;
        }
        if (c == '?') {
            FTokens.push_back({eTokenKind::ANY_ONE, {}, {}, false});
            ++pos;
            continue;
        }
        if (c == '[') {
            const bool negated = pos + 1 < mask.size() && mask[pos + 1] == '!';
            const std::size_t first = pos + 1 + (negated ? 1 : 0);
            const std::size_t close = closingBracket(mask, first);
            if (close != std::string_view::npos) {
                TToken set{eTokenKind::SET, {}, {}, negated};
                for (std::size_t m = first; m < close;) {
                    const auto lo = static_cast<unsigned char>(mask[m]);
                    // The upper end must lie before the closing bracket: in "[a-]" close is 3 and
                    // m is 1, so "a" and "-" become two single members. A backwards range is
                    // stored as written and matches nothing, since no byte lies in it.
                    if (m + 2 < close && mask[m + 1] == '-') {
                        set.ranges.push_back({lo, static_cast<unsigned char>(mask[m + 2])});
                        m += 3;
                    } else {
                        set.ranges.push_back({lo, lo});
                        ++m;
                    }
                }
                FTokens.push_back(std::move(set));
                pos = close + 1;
                continue;
            }
        }
        // An unclosed "[" falls through to here and joins the literal; the characters after it
        // keep their usual meaning.
        if (FTokens.empty() || FTokens.back().kind != eTokenKind::LITERAL) {
            FTokens.push_back({eTokenKind::LITERAL, {}, {}, false});
        }
        FTokens.back().literal += static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
        ++pos;
    }
}

bool TWildcardMask::isMatch(std::string_view text) const {
    switch (FShape) {
        case eShape::ALL:
            return true;
        case eShape::EXACT:
            return equalsLowered(text, FLiteral);
        case eShape::PREFIX:
            return text.size() >= FLiteral.size() &&
                   equalsLowered(text.substr(0, FLiteral.size()), FLiteral);
        case eShape::SUFFIX:
            // The length test keeps the subtraction below from wrapping around when the text is
            // shorter than the literal.
            return text.size() >= FLiteral.size() &&
                   equalsLowered(text.substr(text.size() - FLiteral.size()), FLiteral);
        case eShape::CONTAINS:
            return containsLowered(text, FLiteral);
        case eShape::TOKENS:
            return matchTokens(text);
        case eShape::REGEX:
            return FRegex->isMatch(text);
    }
    return false;
}

// Tests one token at pos and puts the number of bytes it takes into length, which counts only when
// the result is true. A star has no fixed length and is handled by matchTokens itself.
bool TWildcardMask::matchToken(const TToken& token, std::string_view text, std::size_t pos,
                               std::size_t& length) const {
    switch (token.kind) {
        case eTokenKind::LITERAL:
            length = token.literal.size();
            return pos + length <= text.size() &&
                   equalsLowered(text.substr(pos, length), token.literal);
        case eTokenKind::ANY_ONE:
            if (pos >= text.size()) return false;
            // One character may take several bytes: "?" on "ä" takes two.
            length = charLength(text, pos);
            return true;
        case eTokenKind::SET: {
            if (pos >= text.size()) return false;
            length = charLength(text, pos);
            bool member = false;
            const auto c = static_cast<unsigned char>(text[pos]);
            if (c < 0x80) {  // the members are ASCII, so no other character is one
                for (const TRange& r : token.ranges) {
                    // Members keep the case they were written in, so the text's byte is tried both
                    // ways: "[A-Z]" accepts "q" through its upper-case form, "[a-z]" accepts "Q"
                    // through its lower-case form.
                    if (inRange(c, r.lo, r.hi) || inRange(lowerAscii(c), r.lo, r.hi) ||
                        inRange(upperAscii(c), r.lo, r.hi)) {
                        member = true;
                        break;
                    }
                }
            }
            // Negation flips the result: for "[!a]" a "b" is no member and matches, and so does a
            // whole "ä".
            return member != token.negated;
        }
        case eTokenKind::STAR:
            break;
    }
    return false;
}

// Tokens are matched left to right; on a mismatch the last "*" takes one more
// character. Each segment between stars matches a fixed number of characters, so
// its leftmost match is the best one and no deeper backtracking is needed.
bool TWildcardMask::matchTokens(std::string_view text) const {
    // With "a*b?" on "abcbd" the star first takes nothing and "b?" matches "bc", but text is left
    // over. The star then takes "b", then "bc", after which "b?" matches "bd" and the text is used
    // up.
    std::size_t token = 0;
    std::size_t pos = 0;
    std::size_t starToken = std::string_view::npos;
    std::size_t starPos = 0;
    for (;;) {
        if (token < FTokens.size()) {
            const TToken& t = FTokens[token];
            if (t.kind == eTokenKind::STAR) {
                starToken = token++;
                starPos = pos;
                continue;
            }
            std::size_t length = 0;
            if (matchToken(t, text, pos, length)) {
                pos += length;
                ++token;
                continue;
            }
        } else if (pos == text.size()) {
            return true;
        }
        // Reached on a mismatch and also when the tokens end before the text does. Without a star
        // to extend, or with one that has taken the whole rest, no match is possible.
        if (starToken == std::string_view::npos || starPos >= text.size()) return false;
        // The star grows by a whole character, so that a following "?" or set cannot start inside
        // one.
        starPos += charLength(text, starPos);
        pos = starPos;
        token = starToken + 1;
    }
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask
