/*
 * Turns the patterns of one rule into either a single joined regular expression or a list of
 * wildcard masks, then tests names or canonical paths against them. The constructor does all the
 * compiling, so a test only reads the finished members. isMatch checks its input and hands over to
 * matches, which picks the text to test, and passes decides on that text. getMatchingPattern takes
 * the same text and the same decision first, and only then looks for the single pattern behind it.
 * Full-path tests share one text buffer per thread.
 */
#include "calculation/filter/FilterItem.h"

#include <nlohmann/json.hpp>

#include "calculation/filter/JsonFields.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/logging/NullLogger.h"
#include "platform/PerThread.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem {

using Common::CANONICAL_TOP_DIR;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::System::Logging::NullLogger::orNullLogger;
using Quendo::System::RegularExpressions::TRegularExpression;
using WildcardMask::TWildcardMask;

namespace {

// The calling thread's canonical form of the path under a full-path test; reused, so
// such tests allocate nothing once the buffer has grown to the longest path.
struct TCanonicalBuffer {
    std::string text;
};

std::string& canonicalBuffer() {
    // Each thread gets its own buffer, so concurrent tests need no lock. The next full-path test
    // on the same thread reuses it, so a view of the canonical path must not be kept beyond the
    // current test.
    return Platform::perThreadObject<TCanonicalBuffer>().text;
}

std::string effectiveTopDirBase(const std::string& topDirBase) {
    if (!topDirBase.empty()) return topDirBase;
    // Read once, while the rule is built: a later change of the application base does not reach
    // existing rules.
    return TApplicationBaseMarker::getApplicationBase().orElse(std::string(CANONICAL_TOP_DIR));
}

// The pattern without its "^" and "$" anchors. Escaped characters, character classes
// and \Q...\E quotes keep theirs: there the two characters are no anchors.
std::string withoutAnchors(std::string_view pattern) {
    // Example: "^a[$^]\$$" becomes "a[$^]\$". The class and the escaped dollar are copied whole,
    // and only the first and the last character are dropped.
    std::string out;
    out.reserve(pattern.size());
    bool inClass = false;
    std::size_t i = 0;
    const auto copy = [&](std::size_t count) {
        out.append(pattern.substr(i, count));
        i += count;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Tested before the class state, so that an escaped "]" inside a class is copied as a pair
        // and does not end the class.
        if (c == '\\' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'Q') {
                const std::size_t end = pattern.find("\\E", i + 2);
                copy(end == std::string_view::npos ? pattern.size() - i : end + 2 - i);
            } else {
                copy(2);
            }
        } else if (inClass) {
            // A POSIX class such as "[:alpha:]" is copied in one piece, because its own "]" would
            // otherwise end the surrounding class too early and the anchors after it would be
            // judged wrongly.
            if (c == '[' && pattern.substr(i).starts_with("[:")) {
                const std::size_t end = pattern.find(":]", i + 2);
                copy(end == std::string_view::npos ? 1 : end + 2 - i);
            } else {
                inClass = c != ']';
                copy(1);
            }
        } else if (c == '[') {
            inClass = true;
            copy(1);
            // A "^" right after "[" negates the class. It has to be taken before the test for a
            // leading "]", so that in "[^]a]" the first "]" still counts as a member.
            if (i < pattern.size() && pattern[i] == '^') copy(1);
            if (i < pattern.size() && pattern[i] == ']') copy(1);  // a leading "]" is a member
        } else if (c == '^' || c == '$') {
            ++i;
        } else {
            copy(1);
        }
    }
    return out;
}

// Every alternative must match the whole text; "\z" rather than "$", which would also
// accept a line break at the end of a name.
std::string combinedExpression(const std::vector<std::string>& patterns) {
    // The patterns "^a$" and "b" give "^(?:(a)|(b))\z". The outer group makes both anchors hold
    // for every alternative; without it "^" would bind only to the first and "\z" only to the
    // last. An empty list gives "^(?:)\z", which matches only an empty text.
    return "^(?:" + customAlternatives(patterns) + ")\\z";
}

// The combined expression of a CUSTOM rule. When it does not compile, the error
// names the rule and the first of the user's patterns that does not compile alone,
// so that its offset refers to that pattern as written.
std::unique_ptr<TRegularExpression> compileCustomRule(const std::string& rule,
                                                      const std::vector<std::string>& patterns) {
    using Quendo::System::RegularExpressions::ERegularExpressionError;
    try {
        return std::make_unique<TRegularExpression>(combinedExpression(patterns));
    } catch (const ERegularExpressionError& combined) {
        // Runs only after the joined expression has failed. Each pattern is compiled as the user
        // wrote it, anchors included, just to see whether it throws.
        for (const std::string& pattern : patterns) {
            try {
                const TRegularExpression alone(pattern);
            } catch (const ERegularExpressionError& e) {
                throw ERegularExpressionError("filter rule \"" + rule + "\", pattern \"" + pattern +
                                              "\": " + e.getMessage());
            }
        }
        // Reached when every pattern compiles alone, so no single one can be named and the message
        // of the joined expression is passed on.
        throw ERegularExpressionError(
            "filter rule \"" + rule +
            "\": its patterns do not compile together: " + combined.getMessage());
    }
}

// With leadingStar, ".tmp" becomes "*.tmp" for END_WITH and "*.tmp*" for CONTAIN; without it,
// ".tmp" and ".tmp*". START_WITH ignores the flag and only adds the closing star. A star already
// in place is not doubled.
std::string maskFor(eFilterPatternType type, const std::string& pattern, bool leadingStar) {
    std::string mask = pattern;
    if (type == eFilterPatternType::FPAT_START_WITH) {
        if (!mask.ends_with('*')) mask += '*';
        return mask;
    }
    if (leadingStar && !mask.starts_with('*')) mask.insert(0, 1, '*');
    if (type == eFilterPatternType::FPAT_CONTAIN && !mask.ends_with('*')) mask += '*';
    return mask;
}

// The comparison is exact, case included: "end_with" is no known type, so its patterns are read as
// regular expressions.
eFilterPatternType patternTypeOf(const std::string& type) {
    if (type == "START_WITH") return eFilterPatternType::FPAT_START_WITH;
    if (type == "END_WITH") return eFilterPatternType::FPAT_END_WITH;
    if (type == "CONTAIN") return eFilterPatternType::FPAT_CONTAIN;
    return eFilterPatternType::FPAT_CUSTOM;
}

}  // namespace

std::string customAlternatives(const std::vector<std::string>& patterns) {
    std::string alternatives;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // The bar goes only between groups. A leading or trailing one would add an empty
        // alternative, and the rule would then match an empty text too.
        if (i > 0) alternatives += '|';
        alternatives += '(';
        alternatives += withoutAnchors(patterns[i]);
        alternatives += ')';
    }
    return alternatives;
}

// The initializers depend on the order in which the members are declared: FPath is built from
// FTopDirBase, which must come first. The body uses FName and FFilterPatterns, since the
// parameters have been moved from by then.
TFilterItem::TFilterItem(eFilterType fltType, std::string name, eFilterPatternType patternType,
                         bool applyToDir, bool applyToFile, bool fullPathMatchOnly,
                         std::vector<std::string> filterPatterns, const std::string& topDirBase,
                         TLoggerRef logger)
    : FFltType(fltType),
      FName(std::move(name)),
      FPatternType(patternType),
      FApplyToDir(applyToDir),
      FApplyToFile(applyToFile),
      FFullPathMatchOnly(fullPathMatchOnly),
      FFilterPatterns(std::move(filterPatterns)),
      FTopDirBase(effectiveTopDirBase(topDirBase)),
      FLogger(orNullLogger(std::move(logger))),
      FPath(FTopDirBase) {
    if (FPatternType == eFilterPatternType::FPAT_CUSTOM) {
        FFilterRegex = compileCustomRule(FName, FFilterPatterns);
    } else {
        // A leading "*" only for texts that are not rooted paths, and only when the
        // rule applies to folders.
        FMasks.reserve(FFilterPatterns.size());
        for (const std::string& pattern : FFilterPatterns) {
            FMasks.emplace_back(maskFor(FPatternType, pattern, FApplyToDir));
        }
        // Rooted masks are built only where they can differ from FMasks. START_WITH never gets a
        // leading star, and without ApplyToDir neither does any other type, so FRootedMasks stays
        // empty and the tests fall back to FMasks. Both lists keep the order of FFilterPatterns,
        // which getMatchingPattern needs to get from a mask back to its pattern.
        if (FFullPathMatchOnly && FApplyToDir &&
            FPatternType != eFilterPatternType::FPAT_START_WITH) {
            FRootedMasks.reserve(FFilterPatterns.size());
            for (const std::string& pattern : FFilterPatterns) {
                FRootedMasks.emplace_back(maskFor(FPatternType, pattern, false));
            }
        }
    }
    FLogger->debug("filter rule \"" + FName + "\" with " + std::to_string(FFilterPatterns.size()) +
                   " patterns for " + FPath.getTopDirBase());
}

std::shared_ptr<IFilterItem> TFilterItem::CreateFromJson(const std::string& json,
                                                         const std::string& topDirBase,
                                                         TLoggerRef logger) {
    return CreateFromJson(nlohmann::json::parse(json), topDirBase, std::move(logger));
}

std::shared_ptr<IFilterItem> TFilterItem::CreateFromJson(const nlohmann::json& jsonObj,
                                                         const std::string& topDirBase,
                                                         TLoggerRef logger) {
    using namespace JsonFields;
    requireObject(jsonObj);
    std::vector<std::string> patterns;
    for (const nlohmann::json& element : readArray(jsonObj, "PatternList")) {
        patterns.push_back(readString(element, "Pattern"));
    }
    // Missing keys choose a case here: without "Include" the rule excludes, and without any of the
    // three other flags it is a name rule that matches nothing.
    return std::make_shared<TFilterItem>(
        readBoolean(jsonObj, "Include") ? eFilterType::FLT_INCLUDE : eFilterType::FLT_EXCLUDE,
        readString(jsonObj, "Name"), patternTypeOf(readString(jsonObj, "Type")),
        readBoolean(jsonObj, "ApplyToDir"), readBoolean(jsonObj, "ApplyToFile"),
        readBoolean(jsonObj, "MatchPatternAgainstFullPathOnly"), std::move(patterns), topDirBase,
        std::move(logger));
}

bool TFilterItem::isMatch(std::string_view filepath) const {
    // A rule that tests no text answers before the check for NUL, so it returns false even for a
    // path that would otherwise raise the exception.
    if (!FFullPathMatchOnly && !FApplyToDir && !FApplyToFile) return false;
    if (filepath.find('\0') != std::string_view::npos) {
        throw Common::EArgumentException("Illegal characters in path");
    }
    // The name is left empty for a full-path rule, because matches does not read it in that case.
    return matches(filepath, FFullPathMatchOnly ? std::string_view() : FPath.nameOf(filepath));
}

bool TFilterItem::matches(std::string_view filepath, std::string_view name) const {
    if (FFullPathMatchOnly) {
        const std::string_view canonical = FPath.toCanonical(filepath, canonicalBuffer());
        // A full-path rule ignores both apply flags at this point; ApplyToDir has had its effect
        // already, when the masks were built.
        return passes(canonical, CanonicalPath::isRootedPath(canonical));
    }
    return (FApplyToDir || FApplyToFile) && passes(name, false);
}

// Must choose the text exactly as matches does, or the pattern reported would not explain the
// answer of isMatch.
std::optional<std::pair<std::string_view, bool>> TFilterItem::testedText(
    std::string_view filepath) const {
    if (FFullPathMatchOnly) {
        const std::string_view canonical = FPath.toCanonical(filepath, canonicalBuffer());
        return std::pair(canonical, CanonicalPath::isRootedPath(canonical));
    }
    if (!FApplyToDir && !FApplyToFile) return std::nullopt;
    return std::pair(FPath.nameOf(filepath), false);
}

std::optional<std::string> TFilterItem::getMatchingPattern(std::string_view filepath) const {
    if (filepath.find('\0') != std::string_view::npos) {
        throw Common::EArgumentException("Illegal characters in path");
    }
    const auto tested = testedText(filepath);
    // The whole rule decides first, so a rule that does not match costs no compiling of single
    // patterns.
    if (!tested || !passes(tested->first, tested->second)) return std::nullopt;
    const auto& [text, rooted] = *tested;
    if (FFilterRegex) {
        for (const std::string& pattern : FFilterPatterns) {
            // Each pattern gets the same anchoring as in the joined expression, so "a" does not
            // count as the reason for a match on "ab".
            if (TRegularExpression(combinedExpression({pattern})).isMatch(text)) return pattern;
        }
        return std::nullopt;
    }
    // The same choice of list as in passes; the index then leads to the pattern as written,
    // without the added stars.
    const auto& masks = rooted && !FRootedMasks.empty() ? FRootedMasks : FMasks;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (masks[i].isMatch(text)) return FFilterPatterns[i];
    }
    return std::nullopt;
}

bool TFilterItem::passes(std::string_view text, bool rooted) const {
    using Quendo::System::RegularExpressions::ERegularExpressionError;
    try {
        if (FFilterRegex) return FFilterRegex->isMatch(text);
        // Rooted paths use their own masks where there are some: an END_WITH pattern "C:\Quendo\x"
        // of a folder rule is tried as it stands on a rooted path, and as "*C:\Quendo\x" on other
        // texts. With no patterns the loop does not run and the rule matches nothing.
        const auto& masks = rooted && !FRootedMasks.empty() ? FRootedMasks : FMasks;
        for (const TWildcardMask& mask : masks) {
            if (mask.isMatch(text)) return true;
        }
        return false;
    } catch (const ERegularExpressionError& e) {
        // A rule that cannot decide stops the calculation: guessing either way would
        // count files the rules do not count, or leave out files they keep.
        throw ERegularExpressionError("filter rule \"" + FName + "\" cannot decide on \"" +
                                      std::string(text) + "\": " + e.getMessage());
    }
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem
