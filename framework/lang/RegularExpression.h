#pragma once
// A compiled PCRE2 regular expression (8-bit, UTF mode).
//
// Subjects need not be valid UTF-8: matching uses PCRE2's invalid-UTF mode, so
// raw file-name bytes never make a match fail with an error or crash. Compiled
// once, JIT-compiled where the platform supports it, and then matched any number
// of times from any number of threads (matching keeps its scratch space per thread).
// Every match is bounded in steps, backtracking depth and memory, so that a pattern
// with exponential backtracking fails with ERegularExpressionError instead of hanging.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::RegularExpressions {

// The pattern does not compile; the message is PCRE2's text with the offset.
QUENDO_DECLARE_EXCEPTION(ERegularExpressionError, Quendo::System::Exception);

enum class eRegExOption : std::uint32_t {
    NONE = 0,
    IGNORE_CASE = 1,
};

class TRegularExpression {
public:
    // Compiles pattern; ERegularExpressionError when it is not a valid expression.
    explicit TRegularExpression(std::string_view pattern,
                                eRegExOption options = eRegExOption::IGNORE_CASE);
    ~TRegularExpression();
    TRegularExpression(const TRegularExpression&) = delete;
    TRegularExpression& operator=(const TRegularExpression&) = delete;

    // True when the expression matches anywhere in subject (unless it anchors itself).
    // ERegularExpressionError when matching fails, as when a bound is reached.
    bool isMatch(std::string_view subject) const;
    // isMatch that also answers the name of the last "(*MARK:name)" on the matching
    // path (empty when there is none, or no match): one expression of several
    // alternatives then tells which of them matched. The view lies in the compiled
    // expression and lives as long as it does.
    bool isMatch(std::string_view subject, std::string_view& mark) const;
    // subject with every match replaced by replacement, in which "$1" or "${name}"
    // stands for a group and "$$" for "$". ERegularExpressionError when replacement
    // is not valid in that syntax or matching fails.
    std::string replace(std::string_view subject, std::string_view replacement) const;
    // The pieces of subject between the matches, in order; empty pieces count, so n
    // matches give n + 1 pieces. An empty match splits nowhere. ERegularExpressionError
    // when matching fails.
    std::vector<std::string> split(std::string_view subject) const;

    const std::string& getPattern() const noexcept { return FPattern; }

private:
    std::string FPattern;
    struct TCode;
    std::unique_ptr<TCode> FCode;
};

}  // namespace Quendo::System::RegularExpressions
