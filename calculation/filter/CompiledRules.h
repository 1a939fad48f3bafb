#pragma once
// One list of filter rules (the inclusion rules, the exclusion rules, or those of
// them for folders) prepared for the walk: answers which rule of the list matches
// first, exactly as asking the rules one after the other in order does, with less
// work per name.
//
// Rules that test the name with plain masks (a literal the name equals, begins or
// ends with or contains, or every name) are looked up in tables keyed by the name's
// first or last two characters. CUSTOM rules whose patterns can share one expression
// are joined into one, each rule's alternatives behind a mark that names the rule;
// PCRE2 tries the alternatives in order, so the mark is that of the first rule whose
// expression matches. A name that no joined pattern can match by its literal
// beginning and ending skips the expression. Every other rule (full-path rules, masks
// with sets or "?", patterns with back references or verbs, rules of other classes)
// is asked itself, in order, and only while no earlier rule has matched. When the
// joined expression fails (a bound reached), the list is asked rule by rule instead,
// so that the answer or the error is the one of the plain evaluation.
//
// Immutable after construction; firstMatch may run on any number of threads and
// allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/filter/FilterItem.h"
#include "calculation/filter/Interfaces.h"
#include "calculation/filter/NameScreen.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/RegularExpression.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CompiledRules {

struct TRule {
    const Interfaces::IFilterItem* item;
    // The same rule when it maps paths as the filter does (asked through matches());
    // null otherwise (asked through isMatch).
    const FilterItem::TFilterItem* prepared;
    // Position among the filter's inclusion or exclusion rules.
    std::size_t index;
};

class TCompiledRules {
public:
    TCompiledRules() = default;
    explicit TCompiledRules(std::vector<TRule> rules);

    // The first rule that matches the entry at path, whose name (as the rules take it)
    // is name; null when none does.
    const TRule* firstMatch(std::string_view path, std::string_view name) const;
    // The same, asking every rule itself in order.
    const TRule* firstMatchPlain(std::string_view path, std::string_view name) const;

    bool empty() const noexcept { return FRules.empty(); }
    // Tells screen what names the list can match.
    void addTo(NameScreen::TNameScreen& screen) const;
    // Whether some rule tests more than the name, so that firstMatch needs the path
    // (which may be empty otherwise).
    bool needsPath() const noexcept { return FNeedsPath; }

private:
    static constexpr std::uint32_t NONE = UINT32_MAX;

    struct TLiteral {
        std::string text;  // lower case
        std::uint32_t position;
        bool exact;  // the whole name, not only its start
    };
    // Literals a name begins (or, FFromEnd, ends) with, in buckets by their first (last)
    // two characters; one-character literals apart.
    class TAffixTable {
    public:
        explicit TAffixTable(bool fromEnd) : FFromEnd(fromEnd) {}
        void add(TLiteral literal);
        void finish();
        bool empty() const noexcept { return FEmpty; }
        void addTo(NameScreen::TNameScreen& screen) const;
        // Inline, as most names end here: no literal of one character, and no entry
        // with the name's first (last) two characters.
        std::uint32_t firstMatch(std::string_view name, std::uint32_t best) const {
            if (FSingles.empty() && name.size() >= 2 && !FEntries.empty()) {
                const std::size_t first = FFromEnd ? name.size() - 2 : 0;
                const unsigned pair = pairOf(name[first], name[first + 1]);
                if ((FPairs[pair / 64] >> (pair % 64) & 1) == 0) return best;
            }
            return lookUp(name, best);
        }

    private:
        static unsigned pairOf(char a, char b) noexcept {
            using Quendo::System::AsciiText::lowerAscii;
            return static_cast<unsigned>(static_cast<unsigned char>(lowerAscii(a))) << 8 |
                   static_cast<unsigned char>(lowerAscii(b));
        }
        std::uint32_t lookUp(std::string_view name, std::uint32_t best) const;
        static constexpr std::size_t BUCKETS = 256;
        static std::size_t bucketOf(unsigned char a, unsigned char b) noexcept;
        bool fits(const TLiteral& literal, std::string_view name) const;

        bool FFromEnd;
        bool FEmpty = true;
        std::vector<TLiteral> FEntries;
        std::vector<std::uint32_t> FBucketStart;
        // One bit for each pair of (lower-case) characters some entry begins (ends)
        // with: most names meet an empty bucket, and learn it from one bit.
        std::vector<std::uint64_t> FPairs;
        std::vector<TLiteral> FSingles;
        std::uint32_t FEmptyName = NONE;
    };
    // Literals a name contains, in buckets by their first character.
    class TInfixTable {
    public:
        void add(TLiteral literal);
        void finish();
        bool empty() const noexcept { return FShortest == SIZE_MAX; }
        void addTo(NameScreen::TNameScreen& screen) const;
        std::uint32_t firstMatch(std::string_view name, std::uint32_t best) const;

    private:
        std::array<std::vector<TLiteral>, 256> FByFirst;
        // The least position of the entries: a rule before it decided already.
        std::uint32_t FFirst = NONE;
        // The bytes a literal begins with, in either case: most names hold none.
        std::array<bool, 256> FStarts{};
        std::size_t FShortest = SIZE_MAX;
    };
    // Literal texts that names begin (or, FFromEnd, end) with, each with bits; in
    // buckets by their first (last) character.
    class TLiteralBits {
    public:
        explicit TLiteralBits(bool fromEnd) : FFromEnd(fromEnd) {}
        void add(std::string literal, std::uint64_t bits);
        void finish();
        // The bits of the texts that name begins (ends) with.
        std::uint64_t bitsOf(std::string_view name) const;
        void addTo(NameScreen::TNameScreen& screen) const;

    private:
        struct TEntry {
            std::string text;  // lower case, not empty
            std::uint64_t bits;
        };
        bool FFromEnd;
        std::vector<TEntry> FEntries;
        std::vector<std::uint32_t> FBucketStart;
    };
    // Which names can match the joined expression: a match of a pattern begins with
    // its literal beginning and ends with one of its literal endings, where it has
    // them. Each pattern has a bit (its number modulo 64: patterns may share one).
    class TExpressionGate {
    public:
        // A joined pattern; beginning or endings empty where it has none.
        void add(const std::string& beginning, const std::vector<std::string>& endings,
                 std::uint64_t bit);
        void finish();
        // False when no joined pattern can match name.
        bool mayMatch(std::string_view name) const;
        // Tells screen the endings; false when some pattern has none.
        bool addEndingsTo(NameScreen::TNameScreen& screen) const;

    private:
        TLiteralBits FBeginnings{false};
        TLiteralBits FEndings{true};
        // The patterns without a beginning, without an ending.
        std::uint64_t FAnyBeginning = 0;
        std::uint64_t FAnyEnding = 0;
    };
    // A rule asked itself, or the joined expression (at its first rule's position).
    struct TAsked {
        std::uint32_t position;
        bool expression;
    };

    bool compileMasks(std::uint32_t position, const FilterItem::TFilterItem& rule);
    bool asks(const TRule& rule, std::string_view path, std::string_view name) const;
    std::uint32_t expressionMatch(std::string_view name) const;

    std::vector<TRule> FRules;
    TAffixTable FPrefixes{false};
    TAffixTable FSuffixes{true};
    TInfixTable FInfixes;
    std::uint32_t FMatchesAll = NONE;
    std::unique_ptr<Quendo::System::RegularExpressions::TRegularExpression> FExpression;
    TExpressionGate FGate;
    bool FNeedsPath = false;
    // In position order.
    std::vector<TAsked> FAsked;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CompiledRules
