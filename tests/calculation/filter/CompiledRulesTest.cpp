// The filter's prepared rule lists against asking the rules one by one in document
// order: for a generated table of names in several folders, under a POSIX and a
// Windows installation folder, every decision and the rule it names must be the same.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/filter/FilterItem.h"
#include "calculation/filter/KuvoOnlineFilter.h"
#include "framework/lang/RegularExpression.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "tests/support/NativePath.h"

namespace {

using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem::TFilterItem;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::eExclusionCause;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IFilterItem;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TExclusion;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TFilterItemRef;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter::TKuvoOnlineFilter;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::Testing::nativePath;

// One rule of a document: {include, name, type, applyToDir, applyToFile, fullPath, patterns}.
nlohmann::json rule(bool include, const std::string& type, bool dir, bool file, bool fullPath,
                    const std::vector<std::string>& patterns) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : patterns) list.push_back({{"Pattern", p}});
    return {
        {"Include", include},  {"Name", type + " " + (patterns.empty() ? "" : patterns.front())},
        {"Type", type},        {"ApplyToDir", dir},
        {"ApplyToFile", file}, {"MatchPatternAgainstFullPathOnly", fullPath},
        {"PatternList", list}};
}

// Rules of every kind the preparation treats apart, interleaved so that order decides:
// masks of each shape, one-character literals, sets and "?", a mask beyond ASCII, full
// path rules, rules without flags, shareable expressions with and without literal
// endings, and expressions that cannot share (back reference, lookahead, a top-level
// alternative, a quantified ending, a code-point escape).
nlohmann::json mixedRules() {
    nlohmann::json rules = nlohmann::json::array({
        rule(true, "START_WITH", false, true, false, {"QdVer", "k"}),
        rule(false, "END_WITH", false, true, false, {"*.exe", "*x", "Thumbs.db"}),
        rule(false, "CUSTOM", false, true, false, {"^FIBU.+\\.(DSI|AZI)$", "^.*\\.jar$"}),
        rule(true, "CUSTOM", false, true, false, {"^keep.*\\.zip$"}),
        rule(false, "CONTAIN", true, false, false, {"SxS", "~"}),
        rule(false, "END_WITH", true, true, false, {"*.t?p", "[ab]*.log", "*\xC3\x84*"}),
        rule(false, "CUSTOM", false, true, false, {"(a)\\1.*", "x(?=y).*"}),
        rule(false, "CUSTOM", false, true, false, {"a.*|b\\.zip", "^.*\\.zipx?$"}),
        rule(false, "CUSTOM", false, true, false, {"(ab)+", "^.*\\x41$", "[\\]]z"}),
        rule(false, "CUSTOM", true, false, false, {"^M.*20[0-9]{2}.*\\.zip$", "^.*\\.$"}),
        rule(false, "START_WITH", false, false, false, {"Datei"}),
        rule(false, "START_WITH", false, false, true, {"C:\\Quendo\\Daten\\Q"}),
        rule(false, "CONTAIN", true, false, true, {"\\Prog\\"}),
        rule(true, "END_WITH", false, true, false, {"*.*"}),
        rule(false, "CUSTOM", false, true, false, {"^.*$"}),
    });
    return {{"FilterSettings", {{"FilterList", rules}}}};
}

std::vector<TFilterItemRef> itemsOf(const nlohmann::json& document, const std::string& topDir) {
    std::vector<TFilterItemRef> items;
    for (const auto& r : document["FilterSettings"]["FilterList"]) {
        items.push_back(TFilterItem::CreateFromJson(r, topDir, nullptr));
    }
    return items;
}

// The rule-by-rule answer: the first rule of the list (in document order) that
// matches, its position in the list, and -1 for none.
std::pair<const IFilterItem*, int> firstOf(const std::vector<TFilterItemRef>& items,
                                           eFilterType type, bool dirRulesOnly,
                                           const std::string& path) {
    int position = 0;
    for (const auto& item : items) {
        if (item->getFltType() != type) continue;
        if ((!dirRulesOnly || item->getApplyToDir()) && item->isMatch(path)) {
            return {item.get(), position};
        }
        ++position;
    }
    return {nullptr, -1};
}

std::string describe(const TExclusion& e) {
    return std::to_string(static_cast<int>(e.cause)) + " " + (e.rule ? e.rule->getName() : "-") +
           " #" + std::to_string(e.ruleIndex) + " kept by " +
           (e.inclusionRule ? e.inclusionRule->getName() : "-");
}

std::string plainFile(const std::vector<TFilterItemRef>& items, const std::string& path) {
    TExclusion expected;
    if (const auto kept = firstOf(items, eFilterType::FLT_INCLUDE, false, path); kept.first) {
        expected = TExclusion::keptBy(kept.first);
    } else if (const auto [rule, index] = firstOf(items, eFilterType::FLT_EXCLUDE, false, path);
               rule) {
        expected =
            TExclusion::because(eExclusionCause::FILE_RULE, rule, static_cast<std::size_t>(index));
    }
    return describe(expected);
}

std::string plainFolder(const std::vector<TFilterItemRef>& items, const std::string& path) {
    // Positions count all exclusion rules, not only those for folders.
    int position = 0;
    for (const auto& item : items) {
        if (item->getFltType() != eFilterType::FLT_EXCLUDE) continue;
        if (item->getApplyToDir() && item->isMatch(path)) {
            return describe(TExclusion::because(eExclusionCause::FOLDER_RULE, item.get(),
                                                static_cast<std::size_t>(position)));
        }
        ++position;
    }
    return describe({});
}

// The last component of a folder written with its trailing delimiter.
std::string nameOfFolder(const std::string& folder, char delimiter) {
    const std::string_view trimmed = std::string_view(folder).substr(0, folder.size() - 1);
    return std::string(trimmed.substr(trimmed.rfind(delimiter) + 1));
}

std::vector<std::string> generatedNames() {
    const std::vector<std::string> bases = {"Datei 1",
                                            "QdVerFibu",
                                            "qdverlohn_x",
                                            "QdBelegArchiv64",
                                            "~$Brief",
                                            ".~lock.Brief#",
                                            "QDLOCK",
                                            "Lizenzhinweis",
                                            "FIBU2020",
                                            "fibu",
                                            "DMS_1",
                                            "Quendo Setup DVD",
                                            "QD2019",
                                            "M_Lohn_2012",
                                            "qdruntime-1.2.3",
                                            "PrivateSxS",
                                            "xprivatesxsy",
                                            "Thumbs",
                                            "keep me",
                                            "a",
                                            "aa",
                                            "ab",
                                            "abab",
                                            "xy",
                                            "]z",
                                            "K",
                                            "",
                                            "Ä",
                                            "\xC3\xA4"
                                            "bc",
                                            "\xE2\x84\xAA"
                                            "eep",        // KELVIN SIGN: caseless "k" beyond ASCII
                                            "\xFF\xFE"};  // not UTF-8
    const std::vector<std::string> extensions = {
        "",     ".",    ".exe",  ".EXE", ".dll", ".tmp", ".TAP", ".docx", ".DSI",       ".azi",
        ".iso", ".zip", ".ZIPX", ".jar", ".db",  ".log", ".x",   "A",     ".d\xC5\xBFi"};
    std::vector<std::string> names;
    for (const auto& base : bases) {
        for (const auto& extension : extensions) names.push_back(base + extension);
    }
    return names;
}

// A name as a folder's listing may give it.
bool isListedName(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos &&
           name.find(Quendo::Platform::PATH_DELIMITER) == std::string_view::npos;
}

// Files are decided as their path, by folder and name, and by the rules prepared for
// their folder.
void expectSameDecisions(const nlohmann::json& document, const std::string& topDir,
                         char delimiter) {
    const auto items = itemsOf(document, topDir);
    const TKuvoOnlineFilter filter({}, items, topDir, nullptr);
    const std::string d(1, delimiter);
    // The installation folder's own folder holds the one name the rules know as "Quendo".
    const std::string topName = nameOfFolder(topDir, delimiter);
    const std::vector<std::string> folders = {topDir, topDir + "Daten" + d, topDir + "Prog" + d,
                                              d + "srv" + d + "andere" + d,
                                              topDir.substr(0, topDir.size() - topName.size() - 1)};
    std::vector<std::string> names = generatedNames();
    names.push_back(topName);
    names.push_back(topName + "b");
    for (const auto& name : names) {
        for (const auto& folder : folders) {
            const std::string path = folder + name;
            EXPECT_EQ(describe(filter.getFileExclusion(path)), plainFile(items, path)) << path;
            EXPECT_EQ(describe(filter.getFileExclusionInFolder(folder, name)),
                      plainFile(items, path))
                << path;
            if (isListedName(name)) {
                EXPECT_EQ(describe(filter.getFolderFileRules(folder).getFileExclusion(name)),
                          plainFile(items, path))
                    << path;
            }
            EXPECT_EQ(describe(filter.getFolderExclusion(path)), plainFolder(items, path)) << path;
            EXPECT_EQ(filter.isIncludedFolder(path),
                      firstOf(items, eFilterType::FLT_INCLUDE, true, path).first != nullptr)
                << path;
        }
    }
}

TEST(CompiledRulesTest, EmbeddedRulesDecideAsRuleByRule) {
    const auto text = Quendo::Platform::findResource("KOLFILTER_JSON_FILE");
    ASSERT_TRUE(text);
    const auto document = nlohmann::json::parse(*text);
    expectSameDecisions(document, "/srv/quendo/", '/');
    expectSameDecisions(document, "D:\\Data\\Quendo\\", '\\');
}

TEST(CompiledRulesTest, MixedRulesDecideAsRuleByRule) {
    expectSameDecisions(mixedRules(), "/srv/quendo/", '/');
    expectSameDecisions(mixedRules(), "D:\\Data\\Quendo\\", '\\');
}

// Each pattern beside one with a plain literal ending, so that the endings of the
// joined expression decide which names skip it: a pattern whose end is not literal
// text must not give it an ending.
TEST(CompiledRulesTest, ExpressionEndingsDecideAsRuleByRule) {
    const char* const patterns[] = {
        "a.*|b\\.zip",     "(ab)+",          "^.*\\.zipx?$",      "^.*\\x41$",      "[\\]]z",
        "^x?(ab)*\\.iso$", "(DSI|AZI)",      "^a.*\\.(zip|)$",    "^ab+$",          "^.*\\.(zip)+$",
        "^.*[.]zip$",      "^.*\\Q.zip\\E$", "^.*\\.(?:Zip|DB)$", "^.*(?i)\\.zip$", "^K.*\\.iso$"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        const nlohmann::json document = {
            {"FilterSettings",
             {{"FilterList", nlohmann::json::array({
                                 rule(false, "END_WITH", false, true, false, {"*.exe"}),
                                 rule(false, "CUSTOM", false, true, false, {pattern}),
                                 rule(false, "CUSTOM", false, true, false, {"^.*\\.jar$"}),
                             })}}}};
        expectSameDecisions(document, "/srv/quendo/", '/');
    }
}

// Names that begin as one joined pattern and end as another skip the expression only
// where no single pattern both begins and ends so, also with more patterns than the
// expression's filter tells apart (they then share its marks).
TEST(CompiledRulesTest, ExpressionBeginningsDecideAsRuleByRule) {
    std::vector<std::string> many;
    for (int i = 0; i < 70; ++i) {
        many.push_back("^P" + std::to_string(i) + "x.*\\.e" + std::to_string(i % 7) + "$");
    }
    nlohmann::json rules = nlohmann::json::array({
        rule(false, "CUSTOM", false, true, false, {"^FIBU.+\\.(DSI|AZI)$", "^DMS.+\\.SSI$"}),
        rule(false, "CUSTOM", false, true, false, {"^M.*2004.*\\.zip$", "^ab?c.*\\.iso$"}),
        rule(false, "CUSTOM", false, true, false, {"^(Dat|Mx).*\\.zip$", "^\\.hidden.*\\.jar$"}),
        rule(false, "CUSTOM", false, true, false, many),
    });
    const nlohmann::json document = {{"FilterSettings", {{"FilterList", rules}}}};
    const auto items = itemsOf(document, "/srv/quendo/");
    const TKuvoOnlineFilter filter({}, items, "/srv/quendo/", nullptr);
    const char* const names[] = {
        "FIBU1.dsi",   "FIBU1.ssi", "DMS1.ssi",    "DMS1.dsi",         "M 2004.zip", "M 2004.iso",
        "ac1.iso",     "abc.iso",   "abbc.iso",    "Dat 1.zip",        "Mx.zip",     "Mx.jar",
        ".hidden.jar", "P3x.e3",    "P3x.e4",      "P66x.e3",          "P66x.e4",    "p69X.E6",
        "P64x.e1",     "P0x.e1",    "Datei 1.zip", "\xE2\x84\xAAx.zip"};
    for (const char* name : names) {
        const std::string path = "/srv/quendo/" + std::string(name);
        EXPECT_EQ(describe(filter.getFileExclusion(path)), plainFile(items, path)) << path;
    }
}

// A file given as folder and name is decided as its whole path, also where the name
// the rules take is not the listed name: the installation folder itself (named
// "Quendo" for the rules), a name holding the filter's delimiter, an empty name; a
// NUL anywhere is refused alike.
TEST(CompiledRulesTest, FileInFolderDecidesAsItsPath) {
    const nlohmann::json document = {
        {"FilterSettings",
         {{"FilterList", nlohmann::json::array({
                             rule(false, "START_WITH", false, true, false, {"Quendo"}),
                             rule(false, "END_WITH", false, true, false, {"*b"}),
                             rule(false, "CONTAIN", false, true, false, {"x\\y"}),
                         })}}}};
    struct TCase {
        std::string topDir, folder, name;
    };
    const TCase cases[] = {
        {"/srv/quendo/", "/srv/", "quendo"},
        {"/srv/quendo/", "/srv/", "quendob"},
        {"D:\\Data\\Quendo\\", "D:\\Data\\", "Quendo"},
        {"D:\\Data\\Quendo\\", "D:\\Data\\Quendo\\", "a\\b\\c"},
        {"/srv/quendo/", "/srv/quendo/", "x\\y"},
        {"/srv/quendo/", "/srv/quendo/", ""},
        {"/srv/quendo/", "/srv/", "quendo/"},
    };
    for (const TCase& c : cases) {
        const auto items = itemsOf(document, c.topDir);
        const TKuvoOnlineFilter filter({}, items, c.topDir, nullptr);
        const std::string path = c.folder + c.name;
        EXPECT_EQ(describe(filter.getFileExclusionInFolder(c.folder, c.name)),
                  plainFile(items, path))
            << path;
        if (isListedName(c.name)) {
            EXPECT_EQ(describe(filter.getFolderFileRules(c.folder).getFileExclusion(c.name)),
                      plainFile(items, path))
                << path;
        }
    }
    const auto items = itemsOf(document, "/q/");
    const TKuvoOnlineFilter filter({}, items, "/q/", nullptr);
    using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::EArgumentException;
    EXPECT_THROW(filter.getFileExclusionInFolder("/q/", std::string("a\0b", 3)),
                 EArgumentException);
    EXPECT_THROW(filter.getFileExclusionInFolder(std::string("/q\0/", 4), "ab"),
                 EArgumentException);
}

// A joined expression that reaches its bounds gives way to the rules one by one: the
// error is the rule's own, and an earlier rule that matches still decides.
TEST(CompiledRulesTest, BoundsReachedAnswerAsRuleByRule) {
    const nlohmann::json document = {
        {"FilterSettings",
         {{"FilterList", nlohmann::json::array({
                             rule(false, "START_WITH", false, true, false, {"b"}),
                             rule(false, "CUSTOM", false, true, false, {"^(a+)+$"}),
                             rule(false, "CUSTOM", false, true, false, {"^.*\\.zip$"}),
                         })}}}};
    const auto items = itemsOf(document, nativePath("/q/"));
    const TKuvoOnlineFilter filter({}, items, nativePath("/q/"), nullptr);
    const std::string runaway = nativePath("/q/") + std::string(40, 'a') + "!.zip";
    std::string plainError;
    try {
        plainFile(items, runaway);
    } catch (const ERegularExpressionError& e) {
        plainError = e.getMessage();
    }
    ASSERT_FALSE(plainError.empty());
    try {
        filter.getFileExclusion(runaway);
        ADD_FAILURE() << "no error";
    } catch (const ERegularExpressionError& e) {
        EXPECT_EQ(e.getMessage(), plainError);
    }
    const std::string decidedEarlier = nativePath("/q/b") + std::string(40, 'a') + "!.zip";
    EXPECT_EQ(describe(filter.getFileExclusion(decidedEarlier)), plainFile(items, decidedEarlier));
}

}  // namespace
