/*
 * Turns an ordered list of filter rules into lookup structures, so that the first rule matching a
 * name is found without asking each rule in turn. The constructor sends mask rules to the prefix,
 * suffix and infix tables, joins custom patterns that allow it into one expression behind a cheap
 * literal gate, and keeps the rest to be asked one by one. A lookup carries the best (lowest) rule
 * position found so far through these stages, and each stage can only lower it. Tables are filled
 * with add and must be closed with finish before the first lookup. The same literals can also be
 * passed on to a name screen.
 */
#include "calculation/filter/CompiledRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

#include "framework/lang/AsciiText.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CompiledRules {

using Common::eFilterPatternType;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::System::RegularExpressions::TRegularExpression;
using WildcardMask::TWildcardMask;

namespace {

// Unsigned, because the result indexes tables by byte value and a plain char may be negative.
unsigned char lowered(char c) {
    return static_cast<unsigned char>(Quendo::System::AsciiText::lowerAscii(c));
}

// text with its letters A to Z lowered equals the lower-case literal.
bool equalsLowered(std::string_view text, std::string_view literal) {
    // Only the literal's length is compared, so a longer text is tested as a beginning. The text
    // must be at least as long as the literal; callers check that first.
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (lowered(text[i]) != static_cast<unsigned char>(literal[i])) return false;
    }
    return true;
}

// Whether a pattern means the same inside a larger expression as in its rule's own:
// its groups balance (so it cannot close the groups around it), and it holds nothing
// that counts groups or reaches beyond its own alternative: no back reference, no
// "(?" construct but the plain group "(?:", no verb "(*", no "\K" and no quoting.
bool canShareExpression(std::string_view pattern) {
    int depth = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '\\') {
            // A backslash at the end would escape the first character of the text joined behind
            // it, and a digit may refer to a group by a number that changes in the larger
            // expression.
            if (next == '\0' || (next >= '0' && next <= '9') ||
                std::string_view("gkKQEc").find(next) != std::string_view::npos) {
                return false;
            }
            // Passes over the escaped character, so that "\(" or "\[" opens nothing.
            ++i;
        } else if (inClass) {
            // A POSIX class such as "[:alpha:]" contains a "]" that does not close the set around
            // it. The index is left on that "]" and the loop steps past it.
            if (c == '[' && next == ':') {
                const std::size_t end = pattern.find(":]", i + 2);
                if (end == std::string_view::npos) return false;
                i = end + 1;
            } else if (c == ']') {
                inClass = false;
            }
        } else if (c == '[') {
            inClass = true;
            if (next == '^') ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') ++i;  // a leading "]" is a member
        } else if (c == '(') {
            if (next == '*') return false;
            if (next == '?' && (i + 2 >= pattern.size() || pattern[i + 2] != ':')) return false;
            ++depth;
        } else if (c == ')' && --depth < 0) {
            // Refused at once, not by the final sum: "a)|(b" ends at depth 0 again, but its first
            // ")" would close the group that the joined expression puts around it.
            return false;
        }
    }
    // An open group or set would swallow the separators and the rules that follow.
    return depth == 0 && !inClass;
}

// One element of a pattern. A quantified token may occur zero times or repeatedly, so is() answers
// false for it and the searches stop there instead of counting it as required text.
struct TToken {
    char kind;  // 'l' a literal character, 'o' anything else, or '(', ')', '|'
    char c;
    bool quantified = false;
    bool is(char k) const { return kind == k && !quantified; }
};

// A shareable pattern as its rule compiles it (without anchors), as tokens; empty when
// it holds what the searches for literal beginnings and endings do not follow: escapes
// that take further characters (code points, properties), an alternative at the top.
std::vector<TToken> tokensOf(const std::string& pattern) {
    // Uses the same wrapping as the joined expression, so the tokens describe what is really
    // matched. The first and the last character are cut off.
    const std::string wrapped = FilterItem::customAlternatives({pattern});
    const std::string_view text = std::string_view(wrapped).substr(1, wrapped.size() - 2);
    std::vector<TToken> tokens;
    // Decides what an escape stands for: "\." is the literal dot, while "\d" or "\b" is a class or
    // an assertion and becomes an 'o' token.
    const auto punctuation = [](char c) {
        return c > ' ' && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            const char escaped = text[++i];
            // No tokens means no required beginning or ending, so the gate lets the pattern pass
            // as unknown. Giving up here costs speed, not correctness.
            if (std::string_view("xopPN").find(escaped) != std::string_view::npos) return {};
            tokens.push_back({punctuation(escaped) ? 'l' : 'o', escaped});
        } else if (c == '[') {
            // Finds the closing "]" with the same rules as canShareExpression (a leading "]",
            // escapes, POSIX classes). The whole set becomes a single 'o' token.
            std::size_t j = i + 1;
            if (j < text.size() && text[j] == '^') ++j;
            if (j < text.size() && text[j] == ']') ++j;
            while (j < text.size() && text[j] != ']') {
                const std::size_t posix = text[j] == '[' && text.substr(j).starts_with("[:")
                                              ? text.find(":]", j + 2)
                                              : std::string_view::npos;
                j = text[j] == '\\' ? j + 2 : posix != std::string_view::npos ? posix + 2 : j + 1;
            }
            if (j >= text.size()) return {};
            tokens.push_back({'o', c});
            i = j;
        } else if (c == '(') {
            // canShareExpression admits no other "(?" construct, so two characters can be skipped
            // without looking at them.
            if (i + 1 < text.size() && text[i + 1] == '?') i += 2;  // "(?:"
            tokens.push_back({'(', c});
        } else if (c == ')' || c == '|') {
            tokens.push_back({c, c});
        } else if (c == '*' || c == '+' || c == '?' || c == '{') {
            if (tokens.empty()) return {};
            // The quantifier belongs to the token before it; after a group that is the ")", which
            // keeps requiredEndings from reading the group as a fixed ending. A lazy "+?" just
            // marks the same token twice.
            tokens.back().quantified = true;
            if (c == '{') {
                i = text.find('}', i);
                if (i == std::string_view::npos) return {};
            }
        } else {
            // Bytes from 0x80 on are not literals here, because lowering covers only A to Z and
            // could miss another case of the same character.
            tokens.push_back({c == '.' || static_cast<unsigned char>(c) >= 0x80 ? 'o' : 'l', c});
        }
    }
    int depth = 0;
    for (const TToken& token : tokens) {
        // Tests kind and not is(), since a quantified ")" still closes its group.
        depth += token.kind == '(' ? 1 : token.kind == ')' ? -1 : 0;
        // With "foo|bar" at the top, the trailing "bar" is required by one branch only, so no text
        // can be demanded of every match.
        if (token.kind == '|' && depth == 0) return {};
    }
    return tokens;
}

// The texts (lower case) one of which every match of the pattern ends with: its
// trailing literal characters, or a final group of literal alternatives with the
// literal characters before it. Empty when its end is anything else.
std::vector<std::string> requiredEndings(const std::vector<TToken>& tokens) {
    // For the tokens of x\.(jpg|png) the group yields "jpg" and "png", the literals before it
    // yield "x.", and the answer is "x.jpg" and "x.png".
    std::size_t end = tokens.size();
    std::vector<std::string> alternatives{""};
    if (end > 0 && tokens[end - 1].is(')')) {
        std::size_t open = end - 1;
        // Walks back from the final ")" to its own "(": the level is 1 at the start and returns to
        // 0 there. It ends because the groups are known to balance.
        for (int level = 0;; --open) {
            level += tokens[open].kind == ')' ? 1 : tokens[open].kind == '(' ? -1 : 0;
            if (level == 0) break;
        }
        alternatives.clear();
        std::string current;
        for (std::size_t j = open + 1; j + 1 < end; ++j) {
            if (tokens[j].is('l')) {
                current += tokens[j].c;
            } else if (tokens[j].is('|')) {
                alternatives.push_back(std::exchange(current, {}));
            } else {
                // A nested group, a set or a quantified character inside the group leaves the
                // ending open.
                return {};
            }
        }
        // The last alternative has no "|" behind it that would store it.
        alternatives.push_back(current);
        // The literals directly before the group are part of every ending, so the search goes on
        // from there.
        end = open;
    }
    std::string before;
    while (end > 0 && tokens[end - 1].is('l')) before.insert(before.begin(), tokens[--end].c);
    std::vector<std::string> endings;
    for (const std::string& alternative : alternatives) {
        // An alternative that adds nothing, as in "(a|)" with no literal before it, allows any
        // ending, so the whole demand is dropped.
        if (before.empty() && alternative.empty()) return {};
        endings.push_back(Quendo::System::AsciiText::lowerAsciiText(before + alternative));
    }
    return endings;
}

// The text (lower case) that every match of the pattern begins with: its leading
// literal characters; empty when it begins with anything else.
std::string requiredBeginning(const std::vector<TToken>& tokens) {
    std::string beginning;
    // Stops at the first token that is not a plain literal: "ab*c" gives "a", because b may be
    // absent. Unlike the endings, an opening group is not looked into.
    for (std::size_t i = 0; i < tokens.size() && tokens[i].is('l'); ++i) {
        beginning += Quendo::System::AsciiText::lowerAscii(tokens[i].c);
    }
    return beginning;
}

// Eight bytes at a time: every file name that meets the joined expression asks.
bool isAscii(std::string_view text) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        // OR keeps the top bit of any byte that had it set, so one test at the end serves the
        // whole text. The copy avoids reading from an unaligned address.
        bits |= word;
    }
    for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
    return (bits & 0x8080808080808080ULL) == 0;
}

}  // namespace

// Different pairs may fall into the same bucket, so a hit in a bucket still has to be confirmed by
// fits.
std::size_t TCompiledRules::TAffixTable::bucketOf(unsigned char a, unsigned char b) noexcept {
    return (a * 31u + b) % BUCKETS;
}

void TCompiledRules::TAffixTable::add(TLiteral literal) {
    FEmpty = false;
    if (literal.text.empty()) {
        // compileMasks sends an empty literal here only for an exact mask, so it matches the empty
        // name and nothing else. Of several such rules the earliest counts.
        FEmptyName = std::min(FEmptyName, literal.position);
    } else if (literal.text.size() == 1) {
        // One character gives no pair to hash, so these literals are kept in a list of their own.
        FSingles.push_back(std::move(literal));
    } else {
        FEntries.push_back(std::move(literal));
    }
}

void TCompiledRules::TAffixTable::finish() {
    const auto key = [this](const TLiteral& literal) {
        const std::string& t = literal.text;
        // The key is taken from the end that is compared: the last two bytes for suffixes, the
        // first two for prefixes.
        const std::size_t first = FFromEnd ? t.size() - 2 : 0;
        return bucketOf(static_cast<unsigned char>(t[first]),
                        static_cast<unsigned char>(t[first + 1]));
    };
    // Within a bucket the earliest rule comes first, which lets lookUp stop at its first fit.
    std::sort(FEntries.begin(), FEntries.end(), [&](const TLiteral& a, const TLiteral& b) {
        const std::size_t ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a.position < b.position;
    });
    FBucketStart.assign(BUCKETS + 1, 0);
    // One bit for each of the 65536 possible byte pairs, set when some literal has that pair at
    // the compared end.
    FPairs.assign(65536 / 64, 0);
    for (const TLiteral& literal : FEntries) {
        ++FBucketStart[key(literal) + 1];
        const std::string& t = literal.text;
        const std::size_t first = FFromEnd ? t.size() - 2 : 0;
        const unsigned pair = pairOf(t[first], t[first + 1]);
        FPairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
    }
    // Turns the counts, stored one place up, into start indexes: buckets with 2, 0 and 3 entries
    // give 0, 2, 2, 5. Bucket k then runs from entry k to entry k + 1 of this array.
    for (std::size_t k = 0; k < BUCKETS; ++k) FBucketStart[k + 1] += FBucketStart[k];
    std::sort(FSingles.begin(), FSingles.end(),
              [](const TLiteral& a, const TLiteral& b) { return a.position < b.position; });
}

bool TCompiledRules::TAffixTable::fits(const TLiteral& literal, std::string_view name) const {
    const std::size_t length = literal.text.size();
    // The length test must come first: it keeps the subtraction below from wrapping and
    // equalsLowered from reading past the name.
    if (literal.exact ? name.size() != length : name.size() < length) return false;
    return equalsLowered(FFromEnd ? name.substr(name.size() - length) : name, literal.text);
}

// Returns a position lower than best if a literal fits, otherwise best unchanged. Entries at or
// behind best cannot improve the answer and end the search.
std::uint32_t TCompiledRules::TAffixTable::lookUp(std::string_view name, std::uint32_t best) const {
    if (name.empty()) return std::min(best, FEmptyName);
    for (const TLiteral& single : FSingles) {
        if (single.position >= best) break;
        if (fits(single, name)) {
            best = single.position;
            break;
        }
    }
    if (name.size() < 2 || FEntries.empty()) return best;
    const std::size_t first = FFromEnd ? name.size() - 2 : 0;
    const unsigned pair = pairOf(name[first], name[first + 1]);
    // A clear bit proves that no literal of two or more characters can fit, so the bucket is not
    // read.
    if ((FPairs[pair / 64] >> (pair % 64) & 1) == 0) return best;
    // The high and low byte of the pair must be the same lower-case bytes that finish hashed, or
    // the wrong bucket would be searched.
    const std::size_t bucket = bucketOf(pair >> 8, pair & 0xFF);
    for (std::uint32_t i = FBucketStart[bucket]; i < FBucketStart[bucket + 1]; ++i) {
        const TLiteral& entry = FEntries[i];
        if (entry.position >= best) break;
        if (fits(entry, name)) return entry.position;
    }
    return best;
}

// Exactness is not passed on: an exact literal is announced like a prefix, which describes more
// names than the table itself accepts.
void TCompiledRules::TAffixTable::addTo(NameScreen::TNameScreen& screen) const {
    const auto add = [&](std::string_view literal) {
        if (FFromEnd) {
            screen.addEnding(literal, false);
        } else {
            screen.addBeginning(literal);
        }
    };
    if (FEmptyName != NONE) add({});
    for (const TLiteral& literal : FSingles) add(literal.text);
    for (const TLiteral& literal : FEntries) add(literal.text);
}

void TCompiledRules::TInfixTable::add(TLiteral literal) {
    FShortest = std::min(FShortest, literal.text.size());
    FFirst = std::min(FFirst, literal.position);
    // The literal is not empty, since compileMasks treats an empty "contains" mask as matching
    // every name.
    const char first = literal.text[0];
    // Both cases of the first letter are marked, so firstMatch can test the raw byte of the name
    // and lowers it only when a bucket is worth reading.
    FStarts[static_cast<unsigned char>(first)] = true;
    FStarts[static_cast<unsigned char>(Quendo::System::AsciiText::upperAscii(first))] = true;
    auto& bucket = FByFirst[static_cast<unsigned char>(literal.text[0])];
    bucket.push_back(std::move(literal));
}

void TCompiledRules::TInfixTable::finish() {
    for (auto& bucket : FByFirst) {
        std::sort(bucket.begin(), bucket.end(),
                  [](const TLiteral& a, const TLiteral& b) { return a.position < b.position; });
    }
}

void TCompiledRules::TInfixTable::addTo(NameScreen::TNameScreen& screen) const {
    for (const auto& bucket : FByFirst) {
        for (const TLiteral& literal : bucket) screen.addInfix(literal.text);
    }
}

std::uint32_t TCompiledRules::TInfixTable::firstMatch(std::string_view name,
                                                      std::uint32_t best) const {
    // Nothing to gain when the name is shorter than every literal, or when best already stands at
    // or before the earliest rule in this table.
    if (name.size() < FShortest || best <= FFirst) return best;
    // The last start that leaves room for the shortest literal: with 10 bytes and a shortest
    // length of 4, i runs from 0 to 6.
    for (std::size_t i = 0; i + FShortest <= name.size(); ++i) {
        if (!FStarts[static_cast<unsigned char>(name[i])]) continue;
        for (const TLiteral& entry : FByFirst[lowered(name[i])]) {
            if (entry.position >= best) break;
            const std::size_t length = entry.text.size();
            if (i + length <= name.size() && equalsLowered(name.substr(i, length), entry.text)) {
                // Ends this bucket only. Later starts in the name are still tried, because an
                // earlier rule's literal may occur there.
                best = entry.position;
                break;
            }
        }
    }
    return best;
}

// Equal literals share one entry with their bits combined. The linear search runs only while the
// rules are compiled.
void TCompiledRules::TLiteralBits::add(std::string literal, std::uint64_t bits) {
    for (TEntry& entry : FEntries) {
        if (entry.text == literal) {
            entry.bits |= bits;
            return;
        }
    }
    FEntries.push_back({std::move(literal), bits});
}

void TCompiledRules::TLiteralBits::finish() {
    // Literals must not be empty here; the gate passes on only beginnings and endings that hold
    // text.
    const auto key = [this](const TEntry& entry) {
        return lowered(FFromEnd ? entry.text.back() : entry.text.front());
    };
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [&](const TEntry& a, const TEntry& b) { return key(a) < key(b); });
    // One slot for each byte value and one more for the end of the last bucket.
    FBucketStart.assign(257, 0);
    for (const TEntry& entry : FEntries) ++FBucketStart[key(entry) + 1];
    for (std::size_t k = 0; k < 256; ++k) FBucketStart[k + 1] += FBucketStart[k];
}

std::uint64_t TCompiledRules::TLiteralBits::bitsOf(std::string_view name) const {
    if (name.empty() || FEntries.empty()) return 0;
    const unsigned char c = lowered(FFromEnd ? name.back() : name.front());
    std::uint64_t bits = 0;
    for (std::uint32_t i = FBucketStart[c]; i < FBucketStart[c + 1]; ++i) {
        const TEntry& entry = FEntries[i];
        const std::size_t length = entry.text.size();
        if (length <= name.size() &&
            equalsLowered(FFromEnd ? name.substr(name.size() - length) : name, entry.text)) {
            // Collects from every fitting literal instead of stopping at the first, since "g" and
            // ".jpg" may belong to different patterns.
            bits |= entry.bits;
        }
    }
    return bits;
}

void TCompiledRules::TLiteralBits::addTo(NameScreen::TNameScreen& screen) const {
    for (const TEntry& entry : FEntries) {
        if (FFromEnd) {
            screen.addEnding(entry.text, true);
        } else {
            screen.addBeginning(entry.text);
        }
    }
}

void TCompiledRules::TExpressionGate::add(const std::string& beginning,
                                          const std::vector<std::string>& endings,
                                          std::uint64_t bit) {
    if (beginning.empty()) {
        // A pattern without a known beginning cannot be ruled out by how a name begins, so its bit
        // counts as present for every name.
        FAnyBeginning |= bit;
    } else {
        FBeginnings.add(beginning, bit);
    }
    if (endings.empty()) FAnyEnding |= bit;
    // Each ending carries the same bit, so any one of them is enough.
    for (const std::string& ending : endings) FEndings.add(ending, bit);
}

void TCompiledRules::TExpressionGate::finish() {
    FBeginnings.finish();
    FEndings.finish();
}

bool TCompiledRules::TExpressionGate::mayMatch(std::string_view name) const {
    // An ASCII name compares with the literals as the expression does (caseless
    // matching of a letter reaches beyond ASCII only for names beyond it).
    if (!isAscii(name)) return true;
    const std::uint64_t ended = FAnyEnding | FEndings.bitsOf(name);
    // One pattern must agree at both ends. Say pattern 0 begins with "tmp" and pattern 1 ends with
    // ".log": "tmp.txt" keeps bit 0 and passes, while "a.txt" has bit 0 from its ending and bit 1
    // from its beginning, shares none and is rejected.
    return ended != 0 && (ended & (FAnyBeginning | FBeginnings.bitsOf(name))) != 0;
}

bool TCompiledRules::TExpressionGate::addEndingsTo(NameScreen::TNameScreen& screen) const {
    // With one ending unknown the list would be incomplete, so nothing is added and the caller
    // must admit any name.
    if (FAnyEnding != 0) return false;
    FEndings.addTo(screen);
    return true;
}

TCompiledRules::TCompiledRules(std::vector<TRule> rules) : FRules(std::move(rules)) {
    std::string joined;
    std::vector<std::uint32_t> joinedRules;
    std::uint64_t pattern = 0;  // the joined patterns' count
    for (std::uint32_t position = 0; position < FRules.size(); ++position) {
        const FilterItem::TFilterItem* rule = FRules[position].prepared;
        if (rule != nullptr && !rule->getFullPathMatchOnly()) {
            // A name test without either flag never matches.
            if (!rule->getApplyToDir() && !rule->getApplyToFile()) continue;
            const auto& patterns = rule->getFilterPatterns();
            if (rule->getPatternType() != eFilterPatternType::FPAT_CUSTOM) {
                // When the masks do not fit the tables, the rule falls through and is asked
                // itself.
                if (compileMasks(position, *rule)) continue;
            } else if (std::all_of(patterns.begin(), patterns.end(), canShareExpression)) {
                if (!joined.empty()) joined += '|';
                // The mark carries the rule's position out of the match, where expressionMatch
                // reads it back. Rules are joined in ascending order, so the leftmost alternative
                // that matches is the earliest rule.
                joined += "(*MARK:" + std::to_string(position) +
                          ")(?:" + FilterItem::customAlternatives(patterns) + ')';
                joinedRules.push_back(position);
                for (const std::string& text : patterns) {
                    const std::vector<TToken> tokens = tokensOf(text);
                    // From the 65th pattern on, bits are shared. Sharing can let a name through
                    // the gate needlessly, but cannot reject one that matches.
                    FGate.add(requiredBeginning(tokens), requiredEndings(tokens),
                              std::uint64_t{1} << (pattern++ % 64));
                }
                continue;
            }
        }
        FAsked.push_back({position, false});
        FNeedsPath = true;
    }
    if (!joinedRules.empty()) {
        try {
            FExpression = std::make_unique<TRegularExpression>("^(?:" + joined + ")\\z");
            // The expression stands at the position of its first rule, the earliest answer it
            // could give.
            FAsked.push_back({joinedRules.front(), true});
        } catch (const ERegularExpressionError&) {
            // Too large to compile as one: each rule is asked itself.
            for (const std::uint32_t position : joinedRules) FAsked.push_back({position, false});
        }
        // firstMatch relies on this order to stop at the first entry that cannot improve the
        // answer.
        std::sort(FAsked.begin(), FAsked.end(),
                  [](const TAsked& a, const TAsked& b) { return a.position < b.position; });
    }
    FPrefixes.finish();
    FSuffixes.finish();
    FInfixes.finish();
    FGate.finish();
}

void TCompiledRules::addTo(NameScreen::TNameScreen& screen) const {
    if (FMatchesAll != NONE) screen.addAnyName();
    FPrefixes.addTo(screen);
    FSuffixes.addTo(screen);
    FInfixes.addTo(screen);
    for (const TAsked& asked : FAsked) {
        // A rule that is asked itself offers no literals to the screen, so any name may concern
        // it.
        if (!asked.expression) {
            screen.addAnyName();
        } else if (!FGate.addEndingsTo(screen)) {
            screen.addAnyName();
        }
    }
}

bool TCompiledRules::compileMasks(std::uint32_t position, const FilterItem::TFilterItem& rule) {
    using eShape = TWildcardMask::eShape;
    const auto& masks = rule.getNameMasks();
    // Checked for all masks before any is added: a rule stored halfway would be in the tables and
    // among the asked rules as well.
    if (!std::all_of(masks.begin(), masks.end(), [](const TWildcardMask& mask) {
            const eShape shape = mask.getShape();
            return shape != eShape::TOKENS && shape != eShape::REGEX;
        })) {
        return false;
    }
    for (const TWildcardMask& mask : masks) {
        const std::string& literal = mask.getLiteral();
        switch (mask.getShape()) {
            case eShape::EXACT:
                // Exact names share the prefix table; the flag makes fits demand equal length.
                FPrefixes.add({literal, position, true});
                break;
            case eShape::PREFIX:
            case eShape::SUFFIX:
            case eShape::CONTAINS:
                // An empty literal fits every name, so only the earliest such position needs to be
                // kept.
                if (literal.empty()) {
                    FMatchesAll = std::min(FMatchesAll, position);
                } else if (mask.getShape() == eShape::PREFIX) {
                    FPrefixes.add({literal, position, false});
                } else if (mask.getShape() == eShape::SUFFIX) {
                    FSuffixes.add({literal, position, false});
                } else {
                    FInfixes.add({literal, position, false});
                }
                break;
            default:  // ALL
                FMatchesAll = std::min(FMatchesAll, position);
                break;
        }
    }
    return true;
}

bool TCompiledRules::asks(const TRule& rule, std::string_view path, std::string_view name) const {
    // A prepared rule takes path and name; any other is asked through its item with the path
    // alone, so one of the two must be set.
    return rule.prepared ? rule.prepared->matches(path, name) : rule.item->isMatch(path);
}

// The position of the first joined rule whose expression matches name; NONE for none.
std::uint32_t TCompiledRules::expressionMatch(std::string_view name) const {
    std::string_view mark;
    if (!FExpression->isMatch(name, mark)) return NONE;
    std::uint32_t position = NONE;
    const auto [end, error] = std::from_chars(mark.data(), mark.data() + mark.size(), position);
    // The mark must be a complete number and a valid index into the rules. Otherwise this throws,
    // and firstMatch falls back to asking the rules in order.
    if (error != std::errc() || end != mark.data() + mark.size() || position >= FRules.size()) {
        throw ERegularExpressionError("joined filter expression without its mark");
    }
    return position;
}

const TRule* TCompiledRules::firstMatch(std::string_view path, std::string_view name) const {
    // Starts with the earliest rule that matches every name, which limits all later searches; NONE
    // when there is no such rule.
    std::uint32_t best = FMatchesAll;
    // Most lists fill only some of the tables.
    if (!FPrefixes.empty()) best = FPrefixes.firstMatch(name, best);
    if (!FSuffixes.empty()) best = FSuffixes.firstMatch(name, best);
    if (!FInfixes.empty()) best = FInfixes.firstMatch(name, best);
    for (const TAsked& asked : FAsked) {
        // Entries are sorted by position, so none behind this one can win either.
        if (asked.position >= best) break;
        if (asked.expression) {
            if (!FGate.mayMatch(name)) continue;
            try {
                // The loop goes on after a hit, because the rule found may lie far behind the
                // entry. If the entry at 2 finds rule 9, a rule asked at 5 is still tested and
                // wins.
                best = std::min(best, expressionMatch(name));
            } catch (const ERegularExpressionError&) {
                // A failed match says nothing about the name, so the joined result is given up and
                // each rule decides for itself.
                return firstMatchPlain(path, name);
            }
        } else if (asks(FRules[asked.position], path, name)) {
            best = asked.position;
            break;
        }
    }
    // Points into FRules, so it is valid only as long as this object lives.
    return best == NONE ? nullptr : &FRules[best];
}

const TRule* TCompiledRules::firstMatchPlain(std::string_view path, std::string_view name) const {
    // The plain definition of the answer, the first rule in list order that matches, without the
    // tables, the gate or the joined expression.
    for (const TRule& rule : FRules) {
        if (asks(rule, path, name)) return &rule;
    }
    return nullptr;
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CompiledRules
