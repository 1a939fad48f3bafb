#pragma once
// A file-name wildcard mask, compiled once and matched many times.
//
// The whole text must match the mask, letter case ignored: "*" matches any run of
// characters, "?" any one character, "[...]" one character of the set (ranges such as
// "a-z", negation with "[!...]"; a "]" right after "[" or "[!" is a member, a range
// written backwards is empty, a "[" without a closing "]" is literal). The mask "*.*"
// matches everything. Characters are UTF-8 code points; a byte that is not part of
// valid UTF-8 counts as one character, so raw file-name bytes never make a test fail.
//
// Masks of ASCII text fold the letters A to Z. Masks holding other characters are
// matched as a Unicode case-insensitive regular expression (construction raises
// ERegularExpressionError when such a mask is not valid UTF-8); those cannot match
// across bytes that are not valid UTF-8.
//
// Immutable after construction; isMatch may run on any number of threads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lang/RegularExpression.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask {

class TWildcardMask {
public:
    explicit TWildcardMask(std::string_view mask);

    bool isMatch(std::string_view text) const;

    const std::string& getMask() const noexcept { return FMask; }

    // The common mask forms get a direct test on getLiteral() (lower case, compared with
    // the text's letters A to Z lowered): the whole text (EXACT), its start (PREFIX), its
    // end (SUFFIX) or anywhere in it (CONTAINS); ALL matches every text. Everything else
    // runs the token matcher (TOKENS) or the expression (REGEX).
    enum class eShape { ALL, EXACT, PREFIX, SUFFIX, CONTAINS, TOKENS, REGEX };
    eShape getShape() const noexcept { return FShape; }
    const std::string& getLiteral() const noexcept { return FLiteral; }

private:
    enum class eTokenKind { LITERAL, ANY_ONE, SET, STAR };
    struct TRange {
        unsigned char lo;
        unsigned char hi;
    };
    struct TToken {
        eTokenKind kind;
        std::string literal;         // LITERAL: lower-case text
        std::vector<TRange> ranges;  // SET
        bool negated = false;        // SET
    };

    void parseAscii();
    bool matchTokens(std::string_view text) const;
    bool matchToken(const TToken& token, std::string_view text, std::size_t pos,
                    std::size_t& length) const;

    std::string FMask;
    eShape FShape = eShape::TOKENS;
    std::string FLiteral;  // lower-case text of EXACT, PREFIX, SUFFIX and CONTAINS
    std::vector<TToken> FTokens;
    std::unique_ptr<Quendo::System::RegularExpressions::TRegularExpression> FRegex;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::WildcardMask
