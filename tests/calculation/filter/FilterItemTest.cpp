// Filter rules: masks per rule type, name and full-path tests on the canonical folder,
// CUSTOM expressions and rule objects read from JSON.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/filter/Common.h"
#include "calculation/filter/FilterItem.h"
#include "framework/lang/RegularExpression.h"
#include "tests/support/NativePath.h"

namespace {

using nlohmann::json;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::EArgumentException;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterPatternType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem::TFilterItem;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::Testing::nativePath;

// Pins down how a single TFilterItem decides on one path. The tests build a rule through the
// helper rule() or from JSON, ask it with isMatch or getMatchingPattern and compare the answer
// with a table. A rule in name mode sees the last component of the path; a full-path rule sees the
// path after the installation folder has been replaced by "C:\Quendo\". Faults show at two
// moments: JSON of the wrong type and patterns that do not compile fail on creation, while runaway
// backtracking and a NUL in the path fail in isMatch.
const std::string kTopDir = nativePath("/srv/data/quendo/");

// A path as the full-path tests see it, with "\\" as delimiter.
std::string ruleView(std::string_view path) {
    // The path goes through nativePath first, so that the result starts from the same text the
    // rule is asked about. Where that text is still "/var/tmp/", the view is "\var\tmp\".
    std::string view = nativePath(path);
    std::replace(view.begin(), view.end(), '/', '\\');
    return view;
}

// The values are bits, so BOTH (3) is DIR (1) plus FILE (2), and rule() can test each bit by
// itself.
enum eApplies { NONE = 0, DIR = 1, FILE = 2, BOTH = 3 };

// Builds an exclusion rule that is named "rule"; the error tests below expect this name inside the
// message. The installation folder can be replaced for tests that need one written the Windows
// way.
TFilterItem rule(eFilterPatternType type, eApplies applies, bool fullPath,
                 std::vector<std::string> patterns, const std::string& topDir = kTopDir) {
    // BOTH gives 3 & 1 = 1 and 3 & 2 = 2, so both flags are set; NONE leaves both false, which
    // name rules and full-path rules treat differently.
    return TFilterItem(eFilterType::FLT_EXCLUDE, "rule", type, (applies & DIR) != 0,
                       (applies & FILE) != 0, fullPath, std::move(patterns), topDir, nullptr);
}

// One row of the table: a rule with a single pattern, one path and the expected answer. The path
// is stored after nativePath has run, so the test passes it on unchanged.
struct TRuleCase {
    eFilterPatternType type;
    eApplies applies;
    bool fullPath;
    std::string pattern;
    std::string path;
    bool expected;
};

constexpr auto START = eFilterPatternType::FPAT_START_WITH;
constexpr auto END = eFilterPatternType::FPAT_END_WITH;
constexpr auto CONTAIN = eFilterPatternType::FPAT_CONTAIN;
constexpr auto CUSTOM = eFilterPatternType::FPAT_CUSTOM;

// Worked row: for START with "C:\Quendo\Daten\" the path "/srv/data/quendo/Daten/a.txt" is seen as
// "C:\Quendo\Daten\a.txt", which fits the mask "C:\Quendo\Daten\*". The path in capitals is not
// moved to the canonical folder, so the installation folder is compared with regard to case,
// although the masks themselves ignore it. CONTAIN with "lock" for files acts as "lock*":
// "lockfile" fits and "mylock" does not.
const TRuleCase kRuleCases[] = {
    // START_WITH appends "*"
    {START, FILE, false, "abc", nativePath("/srv/data/quendo/x/abcdef"), true},
    {START, FILE, false, "abc", nativePath("/srv/data/quendo/x/xabc"), false},
    {START, FILE, false, "abc*", nativePath("/home/u/ABC"), true},
    // END_WITH puts "*" in front only for rules that apply to folders
    {END, FILE, false, "*.exe", nativePath("/home/u/SETUP.EXE"), true},
    {END, FILE, false, ".exe", nativePath("/home/u/setup.exe"), false},
    {END, FILE, false, ".exe", nativePath("/home/u/.EXE"), true},
    {END, DIR, false, ".old", nativePath("/home/u/archive.old"), true},
    // CONTAIN for files only matches names that begin with the pattern
    {CONTAIN, FILE, false, "lock", nativePath("/x/lockfile"), true},
    {CONTAIN, FILE, false, "lock", nativePath("/x/mylock"), false},
    {CONTAIN, DIR, false, "PrivateSxS", nativePath("/x/my_privatesxs_1"), true},
    {CONTAIN, BOTH, false, "PrivateSxS", nativePath("/x/nothing"), false},
    // with neither flag a name test never matches
    {START, NONE, false, "abc", nativePath("/x/abc"), false},
    {CUSTOM, NONE, false, ".*", nativePath("/x/abc"), false},
    // the name is the last component; one trailing delimiter is passed over; a
    // backslash is part of a POSIX name and the delimiter on Windows
    {CONTAIN, DIR, false, "PrivateSxS", nativePath("/srv/x/PrivateSxS/"), true},
    {START, DIR, false, "srv", nativePath("/srv/x/"), false},
    {END, FILE, false, "*.txt", nativePath("/srv/a\\b.txt"), true},
    {START, FILE, false, "b", nativePath("/srv/a\\b.txt"), !Quendo::Platform::BACKSLASH_IN_NAMES},
    // the installation folder itself is named as the canonical folder
    {START, DIR, false, "Quendo", nativePath("/srv/data/quendo/"), true},
    {START, DIR, false, "Quendo", nativePath("/srv/data/quendo"), true},
    // full-path rules test the canonical path with "\" delimiters, flags or not
    {START, NONE, true, "C:\\Quendo\\Daten\\", nativePath("/srv/data/quendo/Daten/a.txt"), true},
    {START, NONE, true, "C:\\Quendo\\Daten\\", nativePath("/srv/other/Daten/a.txt"), false},
    {START, NONE, true, "C:\\Quendo\\Daten\\", nativePath("/SRV/DATA/QUENDO/Daten/a.txt"), false},
    {CONTAIN, FILE, true, "C:\\Quendo\\Daten", nativePath("/srv/data/quendo/Daten2/a"), true},
    {START, NONE, true, ruleView("/var/tmp/"), nativePath("/var/tmp/x"), true},
    {CUSTOM, NONE, true, ".*\\\\tmp\\\\[^\\\\]+", nativePath("/var/tmp/x"), true},
    {CUSTOM, NONE, true, "C:\\\\Quendo\\\\", nativePath("/srv/data/quendo/"), true},
    {CUSTOM, NONE, true, "C:\\\\Quendo", nativePath("/srv/data/quendo"), true},
    // rooted paths get no leading "*" from a folder rule
    {END, DIR, true, "\\Temp", nativePath("/srv/data/quendo/x/Temp"), false},
    {END, DIR, true, "*\\Temp", nativePath("/srv/data/quendo/x/Temp"), true},
    {CONTAIN, DIR, true, "\\Temp\\", nativePath("/srv/data/quendo/Temp/x"), false},
    {CONTAIN, DIR, true, "C:\\Quendo\\Temp\\", nativePath("/srv/data/quendo/Temp/x"), true},
    // names that are not valid UTF-8 are tested, never refused
    {END, FILE, false, "*.exe", nativePath("/x/\xFF\xFE.exe"), true},
    {CUSTOM, FILE, false, "^.+\\.exe$", nativePath("/x/\xFF\xFE.exe"), false},
};

TEST(FilterItemTest, RuleTable) {
    // Each row gets a rule of its own, so no row depends on another. EXPECT lets the loop run on
    // after a mismatch, and the message carries pattern and path because the line number is the
    // same for all rows.
    for (const TRuleCase& c : kRuleCases) {
        const TFilterItem item = rule(c.type, c.applies, c.fullPath, {c.pattern});
        EXPECT_EQ(item.isMatch(c.path), c.expected)
            << "pattern \"" << c.pattern << "\", path \"" << c.path << "\"";
    }
}

// One fitting pattern is enough. "a.DLL" fails "*.exe" and fits "*.dll", and the answer is the
// pattern as the user wrote it, not the spelling found in the name.
TEST(FilterItemTest, AnyPatternOfTheListMatches) {
    const TFilterItem item = rule(END, FILE, false, {"*.exe", "*.dll", "*.tmp"});
    EXPECT_TRUE(item.isMatch("/x/a.DLL"));
    EXPECT_TRUE(item.isMatch("/x/b.tmp"));
    EXPECT_FALSE(item.isMatch("/x/c.txt"));
    // An empty list must match nothing; if it matched everything, an exclusion rule without
    // patterns would exclude each file it was asked about.
    EXPECT_FALSE(rule(END, FILE, false, {}).isMatch("/x/a.exe"));
    EXPECT_EQ(item.getMatchingPattern("/x/a.DLL"), "*.dll");
    EXPECT_EQ(item.getMatchingPattern("/x/c.txt"), std::nullopt);
}

TEST(FilterItemTest, CustomPatternsMustMatchTheWholeName) {
    // Both patterns carry their own anchors, and matching ignores case, so "a1.AZI" and "B1.azi"
    // fit alike.
    const TFilterItem item = rule(CUSTOM, FILE, false, {"^A.+\\.AZI$", "^B.+\\.AZI$"});
    EXPECT_TRUE(item.isMatch(nativePath("/srv/data/quendo/B1.azi")));
    EXPECT_TRUE(item.isMatch(nativePath("/srv/data/quendo/a1.AZI")));
    EXPECT_FALSE(item.isMatch(nativePath("/srv/data/quendo/xB1.azi")));
    EXPECT_FALSE(item.isMatch(nativePath("/srv/data/quendo/B1.azi.bak")));
    // ".+" needs at least one character between the "B" and the dot. In "B.azi" it could only take
    // the dot itself, and then no ".azi" is left to match.
    EXPECT_FALSE(item.isMatch(nativePath("/srv/data/quendo/B.azi")));
    // In PCRE a plain "$" also matches just before a final newline, so a simple search would
    // accept this name. The rule has to insist on the true end of the name.
    EXPECT_FALSE(item.isMatch(nativePath("/srv/data/quendo/B1.azi\n")));
    // unanchored patterns are anchored all the same
    EXPECT_FALSE(rule(CUSTOM, FILE, false, {"AZI"}).isMatch(nativePath("/x/B1.AZI")));
    // the alternative the combined expression takes, also where several match
    EXPECT_EQ(item.getMatchingPattern(nativePath("/srv/data/quendo/B1.azi")), "^B.+\\.AZI$");
    // Both patterns fit "B1.azi", so the order of the list decides and the first one is answered.
    // Sorting or reordering the alternatives would change this result.
    EXPECT_EQ(
        rule(CUSTOM, FILE, false, {"B.*", "^B1.*"}).getMatchingPattern(nativePath("/x/B1.azi")),
        "B.*");
    EXPECT_EQ(item.getMatchingPattern(nativePath("/srv/data/quendo/xB1.azi")), std::nullopt);
}

// Stripping "^" and "$" must respect the syntax around them. In "^[^x]+\.dat$" the second "^"
// negates the class: if it were lost, "x.dat" would fit and "a.dat" would not. In "^price\$$" only
// the last "$" is an anchor, the escaped one stands for the character. Between \Q and \E both
// signs are literal, and in "[]^$]x" the first "]" belongs to the class, so "^" and "$" are still
// inside it.
TEST(FilterItemTest, OnlyAnchorsAreRemovedFromCustomPatterns) {
    struct TCase {
        const char* pattern;
        const char* name;
        bool expected;
    } const cases[] = {
        {"^[^x]+\\.dat$", "a.dat", true}, {"^[^x]+\\.dat$", "x.dat", false},
        {"^price\\$$", "price$", true},   {"^price\\$$", "price", false},
        {"^\\^up$", "^UP", true},         {"\\Q^a$\\E", "^a$", true},
        {"[]^$]x", "$x", true},           {"[[:digit:]^]+", "1^2", true},
        {"(^a|^b)c$", "bc", true},
    };
    for (const auto& c : cases) {
        // The name is appended after nativePath has run, so its special characters reach the rule
        // exactly as the table has them.
        EXPECT_EQ(rule(CUSTOM, FILE, false, {c.pattern}).isMatch(nativePath("/x/") + c.name),
                  c.expected)
            << c.pattern << " / " << c.name;
    }
}

// The error names the rule and the user's own pattern, with an offset in that
// pattern rather than in the expression the rule joins its patterns into.
TEST(FilterItemTest, CustomPatternsThatDoNotCompileFailTheConstructor) {
    // The offsets count from the start of the user's pattern: "([a-" ends after 4 characters,
    // "(unclosed" after 9, and in "b)$" the parenthesis stands at offset 1 although "^a$" comes
    // before it in the list. The last message stops at "at offset", because a clash between two
    // patterns has no position in either one.
    const struct {
        std::vector<std::string> patterns;
        std::string message;
    } cases[] = {
        {{"^ok$", "([a-"},
         "filter rule \"rule\", pattern \"([a-\": missing terminating ] for character class at "
         "offset 4"},
        {{"(unclosed"},
         "filter rule \"rule\", pattern \"(unclosed\": missing closing parenthesis at offset 9"},
        {{"^a$", "b)$"},
         "filter rule \"rule\", pattern \"b)$\": unmatched closing parenthesis at offset 1"},
        // Each compiles alone; together the group name is taken twice.
        {{"(?<n>a)", "(?<n>b)"},
         "filter rule \"rule\": its patterns do not compile together: two named subpatterns "
         "have the same name (PCRE2_DUPNAMES not set) at offset"},
    };
    for (const auto& c : cases) {
        try {
            // Building the rule is all that happens here; isMatch is not called, so the error can
            // only come from the constructor.
            rule(CUSTOM, FILE, false, c.patterns);
            // Without this line a rule that compiles by mistake would pass unnoticed, since the
            // checks sit in the catch block.
            ADD_FAILURE() << "no error for " << c.patterns.back();
        } catch (const ERegularExpressionError& e) {
            // rfind with start position 0 can find the text only at the very beginning, so this is
            // a prefix test. It leaves the offset of the last case open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Without bounds, each of these would backtrack for minutes or longer on its name.
TEST(FilterItemTest, RuleThatBacktracksWithoutEndStopsNamingItself) {
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\u00e4";
    // In the first case 40 letters can be cut into runs in 2^39 ways, and the "!" at the end
    // spoils each of them. The second pattern splits them into ones and twos, which still leaves
    // more than 165 million ways.
    const struct {
        eFilterPatternType type;
        std::string pattern;
        std::string name;
    } cases[] = {
        {CUSTOM, "(a+)+$", std::string(40, 'a') + "!"},
        {CUSTOM, "(a|aa)+", std::string(40, 'a') + "!"},
        // Masks with other than ASCII letters run as expressions.
        {END, "*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*\u00e4*b",
         "b" + umlauts + "!"},
    };
    for (const auto& c : cases) {
        try {
            rule(c.type, FILE, false, {c.pattern})
                .isMatch(nativePath("/srv/data/quendo/Daten/") + c.name);
            ADD_FAILURE() << "no error for " << c.pattern;
        } catch (const ERegularExpressionError& e) {
            // The message quotes the name alone, without its folder, since that is what a name
            // rule tests. The words "cannot decide on" also set it apart from a compile error,
            // which has the same exception type.
            const std::string start = "filter rule \"rule\" cannot decide on \"" + c.name + "\": ";
            EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
        }
    }
}

TEST(FilterItemTest, NulInAPathIsAnInvalidArgument) {
    // The path is put together from pieces because a std::string made from one literal would end
    // at the embedded NUL.
    const std::string path = std::string("/srv/data/quendo/a") + '\0' + "b.exe";
    for (const auto type : {START, END, CONTAIN, CUSTOM}) {
        EXPECT_THROW(rule(type, FILE, false, {"a"}).isMatch(path), EArgumentException);
        // No flag is set here, yet the error is expected all the same: a full-path rule tests the
        // path whatever its flags say.
        EXPECT_THROW(rule(type, NONE, true, {"a"}).isMatch(path), EArgumentException);
    }
}

// These paths skip nativePath on purpose. An installation folder written with backslashes makes
// the backslash the delimiter on each platform, so the name tested in the first check is "abcdef".
TEST(FilterItemTest, WindowsWrittenInstallationFolderKeepsBackslashes) {
    const TFilterItem names = rule(START, FILE, false, {"abc"}, "D:\\Data\\Quendo\\");
    EXPECT_TRUE(names.isMatch("D:\\Data\\Quendo\\Work\\abcdef"));
    // The folder is given without its final backslash and must still map "D:\Data\Quendo\Work\x"
    // to "C:\Quendo\Work\x". "D:\Data\Other\Work\x" lies outside it and keeps its drive, so it
    // cannot fit.
    const TFilterItem full = rule(START, NONE, true, {"C:\\Quendo\\Work\\"}, "D:\\Data\\Quendo");
    EXPECT_TRUE(full.isMatch("D:\\Data\\Quendo\\Work\\x"));
    EXPECT_FALSE(full.isMatch("D:\\Data\\Other\\Work\\x"));
}

TEST(FilterItemTest, ReadsARuleObject) {
    // Keys such as "ReadOnly" and "Id", and the extra "Id" beside a pattern, must not make reading
    // fail.
    const json object = {
        {"Include", true},
        {"Name", "Versionskennungen"},
        {"Type", "START_WITH"},
        {"ApplyToDir", false},
        {"ApplyToFile", true},
        {"MatchPatternAgainstFullPathOnly", false},
        {"TopDir", "C:\\Quendo\\"},
        {"ReadOnly", true},
        {"Id", 7},
        {"PatternList", {{{"Pattern", "QdVer"}}, {{"Pattern", "QdRel"}, {"Id", 2}}}},
    };
    // The parsed object and its text form go through separate calls and have to give equal rules.
    for (const auto& item : {TFilterItem::CreateFromJson(object, kTopDir, nullptr),
                             TFilterItem::CreateFromJson(object.dump(), kTopDir, nullptr)}) {
        EXPECT_EQ(item->getFltType(), eFilterType::FLT_INCLUDE);
        EXPECT_EQ(item->getName(), "Versionskennungen");
        EXPECT_EQ(item->getPatternType(), START);
        EXPECT_FALSE(item->getApplyToDir());
        EXPECT_TRUE(item->getApplyToFile());
        EXPECT_FALSE(item->getFullPathMatchOnly());
        EXPECT_EQ(item->getFilterPatterns(), (std::vector<std::string>{"QdVer", "QdRel"}));
        // "QDREL.dll" fits the second pattern, read as "QdRel*" without regard to case, so the
        // whole list was taken over and not just its first entry.
        EXPECT_TRUE(item->isMatch(nativePath("/srv/data/quendo/QDREL.dll")));
    }
}

TEST(FilterItemTest, MissingAndNullKeysReadAsDefaults) {
    // A key set to null has to behave like a key that is absent; both objects lead to the same
    // rule. A rule without a type becomes CUSTOM and, with both flags false and no patterns,
    // matches nothing.
    for (const json& object : {json::object(), json{{"Include", nullptr},
                                                    {"Name", nullptr},
                                                    {"Type", nullptr},
                                                    {"PatternList", nullptr}}}) {
        const auto item = TFilterItem::CreateFromJson(object, kTopDir, nullptr);
        EXPECT_EQ(item->getFltType(), eFilterType::FLT_EXCLUDE);
        EXPECT_EQ(item->getName(), "");
        EXPECT_EQ(item->getPatternType(), CUSTOM);
        EXPECT_FALSE(item->getApplyToDir() || item->getApplyToFile() ||
                     item->getFullPathMatchOnly());
        EXPECT_TRUE(item->getFilterPatterns().empty());
    }
    // An entry without "Pattern" is not dropped but kept as an empty text, so the list keeps its
    // length.
    const json missingPattern = {{"Type", "END_WITH"}, {"PatternList", {json::object()}}};
    EXPECT_EQ(TFilterItem::CreateFromJson(missingPattern, kTopDir, nullptr)->getFilterPatterns(),
              std::vector<std::string>{""});
}

TEST(FilterItemTest, TypeTextsCompareExactly) {
    // Wrong case, an extra letter or a leading blank is not an error: such a text falls back to
    // CUSTOM, just as a missing type does.
    const struct {
        const char* text;
        eFilterPatternType type;
    } cases[] = {{"START_WITH", START}, {"END_WITH", END},      {"CONTAIN", CONTAIN},
                 {"CUSTOM", CUSTOM},    {"start_with", CUSTOM}, {"CONTAINS", CUSTOM},
                 {"REGEX", CUSTOM},     {" END_WITH", CUSTOM}};
    for (const auto& c : cases) {
        const json object = {{"Type", c.text}};
        EXPECT_EQ(TFilterItem::CreateFromJson(object, kTopDir, nullptr)->getPatternType(), c.type)
            << c.text;
    }
}

TEST(FilterItemTest, ValuesOfTheWrongTypeAreRefused) {
    // Values are not converted: the text "true" is no boolean and the number 1 is none either. A
    // pattern given directly as a text is refused too, because each entry of the list has to be an
    // object.
    const json cases[] = {
        json::array(),
        json{{"Include", "true"}},
        json{{"ApplyToFile", 1}},
        json{{"Name", 5}},
        json{{"Type", json::array()}},
        json{{"PatternList", json::object()}},
        json{{"PatternList", {"*.exe"}}},
        json{{"PatternList", {{{"Pattern", 5}}}}},
    };
    for (const json& object : cases) {
        EXPECT_THROW(TFilterItem::CreateFromJson(object, kTopDir, nullptr), json::type_error)
            << object.dump();
    }
    // Broken text fails in the parser, before any key is looked at, hence the other exception. The
    // std::string is spelled out because a bare literal would also convert to a json value.
    EXPECT_THROW(TFilterItem::CreateFromJson(std::string("{\"Name\": "), kTopDir, nullptr),
                 json::parse_error);
}

}  // namespace
