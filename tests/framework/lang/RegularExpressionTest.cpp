// Compiled regular expressions: options, errors, raw subjects, threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/lang/RegularExpression.h"

namespace {

using Quendo::System::RegularExpressions::eRegExOption;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::System::RegularExpressions::TRegularExpression;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

using namespace std::string_literals;

// UTF-8 spelled out byte by byte, so the source file's encoding does not matter.
constexpr const char* kSmallAUmlaut = "\xC3\xA4";    // U+00E4
// Differs from the small letter in its second byte alone (0x84 against 0xA4). Neither byte is an
// ASCII letter, so folding A to Z cannot make the two equal; that takes Unicode case rules.
constexpr const char* kCapitalAUmlaut = "\xC3\x84";  // U+00C4

// With no option given, case is ignored. The "?" covers the x alone, so ".doc" and ".docx" both
// match, while in "brief.docm" the "$" fails on the m left after ".doc".
TEST(RegularExpressionTest, IgnoresCaseByDefault) {
    const TRegularExpression regex("\\.docx?$");
    EXPECT_TRUE(regex.isMatch("Brief.DOCX"));
    EXPECT_TRUE(regex.isMatch("brief.Doc"));
    EXPECT_FALSE(regex.isMatch("brief.docm"));
    EXPECT_EQ(regex.getPattern(), "\\.docx?$");
}

// The mark tells which alternative matched: the first in order that matches the whole
// text, also when a later one matches too; a failed match names none, even when it
// passed a mark on the way.
TEST(RegularExpressionTest, NamesTheMarkOnTheMatchingPath) {
    // "ABB" fits the first and second alternatives, and the first wins by its place. "xb" starts
    // with no a and falls through to the third. "x" enters the third and passes its mark, then
    // fails for want of a b, so no name may be left behind.
    const TRegularExpression regex("^(?:(*MARK:first)a.*|(*MARK:second)ab+|(*MARK:third).*b)\\z");
    const struct {
        const char* subject;
        bool matches;
        const char* mark;
    } cases[] = {{"ABB", true, "first"}, {"xb", true, "third"}, {"x", false, ""}, {"", false, ""}};
    for (const auto& c : cases) {
        // Starts out non-empty so that a call which leaves the mark untouched on a failed match
        // shows up as "stale".
        std::string_view mark = "stale";
        EXPECT_EQ(regex.isMatch(c.subject, mark), c.matches) << c.subject;
        EXPECT_EQ(mark, c.mark) << c.subject;
    }
    // A match on a pattern without marks must also clear what the caller's view held before.
    std::string_view mark = "stale";
    EXPECT_TRUE(TRegularExpression("b").isMatch("abc", mark));
    EXPECT_EQ(mark, "");
}

TEST(RegularExpressionTest, MatchesAnywhereUnlessAnchored) {
    const TRegularExpression unanchored("quendo");
    EXPECT_TRUE(unanchored.isMatch("/srv/QUENDO/Work"));
    EXPECT_TRUE(unanchored.isMatch("Quendo"));
    EXPECT_FALSE(unanchored.isMatch("/srv/quend/o"));

    const TRegularExpression anchored("^quendo$");
    EXPECT_TRUE(anchored.isMatch("QuEnDo"));
    EXPECT_FALSE(anchored.isMatch("/srv/quendo"));
    EXPECT_FALSE(anchored.isMatch("quendo/"));
}

TEST(RegularExpressionTest, CaseSensitiveOption) {
    // NONE has to be passed to get a case-sensitive match, as the default ignores case.
    const TRegularExpression regex("Abc", eRegExOption::NONE);
    EXPECT_TRUE(regex.isMatch("xAbcx"));
    EXPECT_FALSE(regex.isMatch("xabcx"));
    EXPECT_FALSE(regex.isMatch("ABC"));
}

TEST(RegularExpressionTest, DriveRootPattern) {
    // The four backslashes in the source reach the expression as two, which stand for one literal
    // backslash. The whole text must be a letter, a colon and that backslash, so a path going on
    // below the root fails.
    const TRegularExpression regex("^[a-zA-Z]:\\\\$");
    EXPECT_TRUE(regex.isMatch("C:\\"));
    EXPECT_TRUE(regex.isMatch("z:\\"));
    EXPECT_FALSE(regex.isMatch("C:\\Quendo\\"));
}

TEST(RegularExpressionTest, EmptySubjects) {
    const TRegularExpression emptyOnly("^$");
    EXPECT_TRUE(emptyOnly.isMatch(""));
    // A default-constructed view has a null data pointer as well as length 0, and must still count
    // as empty text, not as an error.
    EXPECT_TRUE(emptyOnly.isMatch(std::string_view()));
    EXPECT_TRUE(emptyOnly.isMatch(std::string()));
    const TRegularExpression letter("a");
    EXPECT_FALSE(letter.isMatch(""));
    EXPECT_FALSE(letter.isMatch(std::string_view()));
}

// The length decides where the subject ends, not a NUL byte. The s suffix keeps all three bytes of
// "a\0b", so the b behind the NUL is found. Of "abc", a view of length 1 shows "a" and one of
// length 2 shows "ab", which ends in b although a c follows in memory.
TEST(RegularExpressionTest, SubjectIsTakenWithItsLength) {
    const TRegularExpression regex("b$");
    EXPECT_TRUE(regex.isMatch("a\0b"s));
    EXPECT_FALSE(regex.isMatch(std::string_view("abc", 1)));
    EXPECT_TRUE(regex.isMatch(std::string_view("abc", 2)));
}

// The messages are compared whole, so a change in the regex library's wording fails here. Offsets
// count from the start of the pattern: 1 and 3 are the ends of "(" and "a[b", where the closing
// character is missed, and 0 is the star itself.
TEST(RegularExpressionTest, InvalidPatternNamesTheErrorAndOffset) {
    EXPECT_THAT(
        [] { TRegularExpression regex("("); },
        ThrowsMessage<ERegularExpressionError>(StrEq("missing closing parenthesis at offset 1")));
    EXPECT_THAT([] { TRegularExpression regex("a[b"); },
                ThrowsMessage<ERegularExpressionError>(
                    StrEq("missing terminating ] for character class at offset 3")));
    EXPECT_THAT([] { TRegularExpression regex("*.txt"); },
                ThrowsMessage<ERegularExpressionError>(
                    StrEq("quantifier does not follow a repeatable item at offset 0")));
}

TEST(RegularExpressionTest, InvalidPatternIsAFrameworkException) {
    try {
        TRegularExpression regex("a)");
        // Reached when the constructor accepts the pattern; without it the test would pass with
        // nothing thrown.
        FAIL() << "no exception";
    } catch (const Quendo::System::Exception& e) {
        EXPECT_THAT(e.getMessage(), StrEq("unmatched closing parenthesis at offset 1"));
    }
}

TEST(RegularExpressionTest, PatternThatIsNotValidUtf8IsRejected) {
    // 0xE9 opens a three-byte UTF-8 sequence, but the pattern ends there. The prefix alone is
    // compared, leaving the detail after it open.
    EXPECT_THAT([] { TRegularExpression regex("caf\xE9"); },
                ThrowsMessage<ERegularExpressionError>(StartsWith("UTF-8 error: ")));
}

// Unlike a pattern, a subject may hold invalid bytes: they match nothing themselves, but the valid
// text around them is still searched.
TEST(RegularExpressionTest, SubjectsThatAreNotValidUtf8) {
    const TRegularExpression extension("\\.txt$");
    // A Latin-1 file name, a lone continuation byte, a truncated sequence, an
    // overlong encoding and bytes that never occur in UTF-8.
    EXPECT_TRUE(extension.isMatch("caf\xE9.txt"));
    EXPECT_TRUE(extension.isMatch("\x80.TXT"));
    EXPECT_TRUE(extension.isMatch("\xC3.txt"));
    EXPECT_TRUE(extension.isMatch("\xC0\xAF.txt"));
    EXPECT_TRUE(extension.isMatch("\xFF\xFE.txt"));
    // The stray byte after ".txt" still counts as text, so "$" does not hold in front of it.
    EXPECT_FALSE(extension.isMatch("caf\xE9.txt\xE9"));
    EXPECT_FALSE(extension.isMatch("\xC3"));
    EXPECT_FALSE(extension.isMatch("abc\xF0\x9F"));

    const TRegularExpression any(".");
    EXPECT_TRUE(any.isMatch("a\xFF"));
    EXPECT_FALSE(any.isMatch("\xFF\xFE"));  // no valid character at all

    const TRegularExpression word("^caf");
    EXPECT_TRUE(word.isMatch("CAF\xE9"));
}

TEST(RegularExpressionTest, NonAsciiLettersIgnoreCase) {
    const TRegularExpression small(kSmallAUmlaut);
    EXPECT_TRUE(small.isMatch(kCapitalAUmlaut));
    EXPECT_TRUE(small.isMatch(kSmallAUmlaut));
    EXPECT_TRUE(small.isMatch("Gesch"s + kCapitalAUmlaut + "ftsbriefe"));
    EXPECT_FALSE(small.isMatch("a"));
    EXPECT_FALSE(small.isMatch("A"));

    // The s suffix makes the first operand a std::string; two plain character pointers cannot be
    // added.
    const TRegularExpression capital("^"s + kCapitalAUmlaut + "rger$");
    EXPECT_TRUE(capital.isMatch(kSmallAUmlaut + "RGER"s));

    const TRegularExpression exact(kSmallAUmlaut, eRegExOption::NONE);
    EXPECT_FALSE(exact.isMatch(kCapitalAUmlaut));
}

TEST(RegularExpressionTest, NonAsciiPatternAgainstInvalidSubject) {
    const TRegularExpression small(kSmallAUmlaut);
    // Latin-1 "Ä" (0xC4) is not the UTF-8 letter.
    EXPECT_FALSE(small.isMatch("\xC4"));
    // The search has to go on past the two invalid bytes to find the valid letter behind them.
    EXPECT_TRUE(small.isMatch("\xC4\xFF"s + kCapitalAUmlaut));
}

// Eight threads share three const expressions, so isMatch must keep no match state in the object
// that another thread could overwrite. Mismatches are summed in an atomic and checked once after
// the joins.
TEST(RegularExpressionTest, ConcurrentMatchingFromSeveralThreads) {
    const TRegularExpression extension("\\.(docx?|xlsx?)$");
    const TRegularExpression umlaut(kSmallAUmlaut);
    const TRegularExpression folder("^/srv/quendo/(backup|temp)/");
    const std::vector<std::string> matching = {"A.DOC", "b.xlsx", "\xFF.docx"};
    const std::vector<std::string> notMatching = {"a.pdf", "b.xlsm", "doc", ""};

    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> wrong{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run; the rest is shared by reference and outlives them through the joins below.
        threads.emplace_back([&, t] {
            // Threads wait until all eight have arrived, so that their matching overlaps instead
            // of the first finishing before the last starts.
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();
            // Every thread also compiles an expression of its own.
            const TRegularExpression own("^thread" + std::to_string(t) + "$");
            for (int i = 0; i < kRounds; ++i) {
                for (const auto& s : matching) {
                    if (!extension.isMatch(s)) ++wrong;
                }
                for (const auto& s : notMatching) {
                    if (extension.isMatch(s)) ++wrong;
                }
                if (!umlaut.isMatch(kCapitalAUmlaut) || umlaut.isMatch("a\xC4")) ++wrong;
                // The second subject lacks the "backup/" or "temp/" that the pattern demands after
                // "quendo/".
                if (!folder.isMatch("/SRV/Quendo/Backup/x") || folder.isMatch("/srv/quendo/x"))
                    ++wrong;
                if (!own.isMatch("THREAD" + std::to_string(t)) ||
                    own.isMatch("thread" + std::to_string(t + 1))) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Nothing but the counter is shared here: what is tested is compiling, first use and freeing, 200
// times on four threads at once, with the expression freed at the end of its round.
TEST(RegularExpressionTest, ExpressionsMadeAndFreedOnManyThreads) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const auto regex =
                    std::make_unique<TRegularExpression>("^file" + std::to_string(i) + "\\.txt$");
                if (!regex->isMatch("FILE" + std::to_string(i) + ".TXT")) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(RegularExpressionTest, ReplaceSubstitutesEveryMatch) {
    struct TCase {
        const char* pattern;
        eRegExOption options;
        std::string subject;
        const char* replacement;
        std::string expected;
    };
    // In the first case "-" is followed by "1_", "2_" and "3_" for the {3}, then "4", so all of it
    // goes and "app" stays. "$2" and "$1" insert groups, "$$" gives one dollar sign, and "^"
    // matches the empty place at the start once. In the last case the invalid bytes are kept; its
    // literals are split because "\xFFb" would read the b as another hex digit.
    const TCase cases[] = {
        {"-(?:\\d{1,5}_){3}\\d{1,5}", eRegExOption::NONE, "app-1_2_3_4", "", "app"},
        {"o", eRegExOption::NONE, "foo boo", "0", "f00 b00"},
        {"O", eRegExOption::NONE, "foo", "0", "foo"},
        {"O", eRegExOption::IGNORE_CASE, "foo", "0", "f00"},
        {"(\\w+)-(\\w+)", eRegExOption::NONE, "left-right", "$2_$1", "right_left"},
        {"b", eRegExOption::NONE, "abc", "$$", "a$c"},
        {"^", eRegExOption::NONE, "name", "pre-", "pre-name"},
        {"a", eRegExOption::NONE, "", "b", ""},
        {"b", eRegExOption::NONE,
         std::string("a\xFF"
                     "b\xC3",
                     4),
         "c",
         std::string("a\xFF"
                     "c\xC3",
                     4)},
    };
    for (const auto& c : cases) {
        const TRegularExpression expression(c.pattern, c.options);
        EXPECT_EQ(expression.replace(c.subject, c.replacement), c.expected)
            << c.pattern << " in " << c.subject;
    }
}

// 100 bytes grow to 300, so a result buffer sized by the subject would be too small.
TEST(RegularExpressionTest, ReplaceGrowsBeyondTheSubject) {
    const TRegularExpression expression("a", eRegExOption::NONE);
    EXPECT_EQ(expression.replace(std::string(100, 'a'), "xyz"), [] {
        std::string expected;
        for (int i = 0; i < 100; ++i) expected += "xyz";
        return expected;
    }());
}

// Both replacements fail in replace, not when the expression is compiled: the pattern has no group
// 9, and "${" is never closed.
TEST(RegularExpressionTest, ReplaceWithAnInvalidReplacementRaises) {
    const TRegularExpression expression("a", eRegExOption::NONE);
    EXPECT_THROW(expression.replace("abc", "$9"), ERegularExpressionError);
    EXPECT_THROW(expression.replace("abc", "${"), ERegularExpressionError);
}

// Pieces number one more than the separators: "a..b." has three dots and gives four pieces, with
// an empty one between the adjacent dots and another after the last. An empty subject gives one
// empty piece, not none. With "x*" the empty matches at a and b are passed over and the x alone
// splits.
TEST(RegularExpressionTest, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    const TRegularExpression dot("[.]");
    // The parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(dot.split("a.b.c"), (V{"a", "b", "c"}));
    EXPECT_EQ(dot.split("a..b."), (V{"a", "", "b", ""}));
    EXPECT_EQ(dot.split(""), (V{""}));
    EXPECT_EQ(dot.split("\xFF.x"s), (V{"\xFF"s, "x"}));
    // An empty match splits nowhere.
    EXPECT_EQ(TRegularExpression("x*").split("abxc"), (V{"ab", "c"}));
}

}  // namespace
