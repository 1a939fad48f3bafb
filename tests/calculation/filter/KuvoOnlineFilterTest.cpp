// Filters: excluded folders moved to the installation folder, the prefix test,
// inclusion over exclusion, folder rules and the rule dictionaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/filter/Common.h"
#include "calculation/filter/FilterItem.h"
#include "calculation/filter/KuvoOnlineFilter.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/Exceptions.h"
#include "tests/support/NativePath.h"

namespace {

using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::EArgumentException;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterPatternType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterItem::TFilterItem;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::eExclusionCause;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TFilterItemRef;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter::TKuvoOnlineFilter;
using Quendo::Testing::nativePath;

// Builds TKuvoOnlineFilter from folder entries and rules and checks what it decides on folders and
// files. Entries below "C:\Quendo\" are moved to the installation folder and kept in lower case,
// so a folder question is first a prefix lookup among them and then a question to the exclusion
// rules. For files an inclusion rule overrules the exclusion rules; for folders it does not, and
// isIncludedFolder answers separately. Rules are made beforehand by item() with an installation
// folder of their own, which need not be the filter's.
const std::string kTopDir = nativePath("/srv/data/quendo/");

// An excluded folder as the filter keeps it: the native path in lower case.
std::string keptFolder(std::string_view path) {
    return Quendo::System::AsciiText::lowerAsciiText(nativePath(path));
}

// Makes a name rule: the full-path flag is fixed to false, so a test that needs a full-path rule
// builds its TFilterItem itself. The caller keeps a shared pointer and can later check that a
// dictionary holds the very same object.
TFilterItemRef item(eFilterType fltType, const std::string& name, eFilterPatternType type,
                    bool applyToDir, bool applyToFile, std::vector<std::string> patterns,
                    const std::string& topDir = kTopDir) {
    return std::make_shared<TFilterItem>(fltType, name, type, applyToDir, applyToFile, false,
                                         std::move(patterns), topDir, nullptr);
}

// Works on its own copy, so that results can be compared without relying on the order in which the
// filter returns them.
std::vector<std::string> sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Runs the entries through a filter without rules and returns what it stored, which isolates the
// mapping of the folders from the matching.
std::vector<std::string> excludedFolders(const std::vector<std::string>& entries,
                                         const std::string& topDir) {
    const TKuvoOnlineFilter filter(entries, {}, topDir, nullptr);
    return sorted(filter.getExcludedFolders()->toArray());
}

TEST(KuvoOnlineFilterTest, ExcludedFoldersMoveToTheInstallationFolder) {
    // The last two entries differ only in case and become one folder, so three entries leave two.
    const std::vector<std::string> entries = {"C:\\Quendo\\Work", "C:\\Quendo\\Prog\\Bin",
                                              "C:\\Quendo\\PROG\\bin"};
    const std::vector<std::string> moved = {keptFolder("/srv/data/quendo/prog/bin"),
                                            keptFolder("/srv/data/quendo/work")};
    EXPECT_EQ(excludedFolders(entries, nativePath("/srv/data/quendo/")), moved);
    // A missing final delimiter, or capitals in the installation folder, must not change what is
    // stored.
    EXPECT_EQ(excludedFolders(entries, nativePath("/srv/data/quendo")), moved);
    EXPECT_EQ(excludedFolders(entries, nativePath("/SRV/Data/Quendo/")), moved);
    // "C:\Quendo\Work" loses "C:\Quendo\", gets "D:\Data\Quendo\" in front and is stored as
    // "d:\data\quendo\work".
    EXPECT_EQ(excludedFolders(entries, "D:\\Data\\Quendo\\"),
              (std::vector<std::string>{"d:\\data\\quendo\\prog\\bin", "d:\\data\\quendo\\work"}));
    EXPECT_EQ(excludedFolders(entries, "C:\\Quendo\\"),
              (std::vector<std::string>{"c:\\quendo\\prog\\bin", "c:\\quendo\\work"}));
}

TEST(KuvoOnlineFilterTest, EntriesOutsideTheCanonicalFolderStayAsWritten) {
    // "c:\quendo\Work" is not moved because the canonical prefix is compared with regard to case;
    // it is merely put in lower case. The empty entry has to vanish: as a prefix it would fit each
    // path and exclude everything.
    EXPECT_EQ(
        excludedFolders({"E:\\Archiv\\Alt", "c:\\quendo\\Work", "/opt/Quendo-Tools", ""}, kTopDir),
        (std::vector<std::string>{"/opt/quendo-tools", "c:\\quendo\\work", "e:\\archiv\\alt"}));
}

TEST(KuvoOnlineFilterTest, EmptyInstallationFolderMeansTheApplicationBase) {
    // The expected folder follows the same source as the filter, so the test holds wherever it
    // runs. "Work" is appended directly, which requires the base to end in a delimiter.
    const std::string base =
        TApplicationBaseMarker::getApplicationBaseUNC().orElse(std::string("C:\\Quendo\\"));
    std::string expected = base + "Work";
    for (char& c : expected) {
        // 'W' is 87 and 'w' is 119, a distance of 32. Other characters, also those beyond ASCII,
        // stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    EXPECT_EQ(excludedFolders({"C:\\Quendo\\Work"}, ""), std::vector<std::string>{expected});
}

struct TFolderCase {
    std::string path;
    bool expected;
};

TEST(KuvoOnlineFilterTest, FoldersBelowExcludedFoldersArePlainPrefixes) {
    const TKuvoOnlineFilter filter({"C:\\Quendo\\Work", "C:\\Quendo\\Prog\\Bin"}, {}, kTopDir,
                                   nullptr);
    // The prefix does not have to end at a delimiter: "Workshop/x" is excluded because it begins
    // with the text of "Work". "Wor" is shorter than the entry and stays, and so do "Prog" and the
    // installation folder, which merely lie above excluded folders.
    const TFolderCase cases[] = {
        {nativePath("/srv/data/quendo/Work"), true},
        {nativePath("/srv/data/quendo/wOrk/x/y"), true},
        {nativePath("/srv/data/quendo/Workshop/x"), true},
        {nativePath("/srv/data/quendo/WORK"), true},
        {nativePath("/srv/data/quendo/Wor"), false},
        {nativePath("/srv/data/quendo/Prog/Bin/x"), true},
        {nativePath("/srv/data/quendo/PROG/BIN"), true},
        {nativePath("/srv/data/quendo/Prog/Bi"), false},
        {nativePath("/srv/data/quendo/Prog"), false},
        {nativePath("/srv/data/quendo/Daten"), false},
        {nativePath("/srv/data/quendo"), false},
        {nativePath("/srv/data/quendo/"), false},
        {nativePath("/other/Work"), false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(filter.isExcludedFolder(c.path), c.expected) << c.path;
}

TEST(KuvoOnlineFilterTest, WindowsWrittenInstallationFolder) {
    const TKuvoOnlineFilter filter({"C:\\Quendo\\Work"}, {}, "D:\\Data\\Quendo\\", nullptr);
    EXPECT_TRUE(filter.isExcludedFolder("D:\\Data\\Quendo\\Work\\x"));
    // The path is lowered before the comparison, so any spelling fits the stored form, and
    // "workshop" shows that the plain prefix rule holds here as well.
    EXPECT_TRUE(filter.isExcludedFolder("d:\\data\\quendo\\workshop\\x"));
    EXPECT_FALSE(filter.isExcludedFolder("D:\\Data\\Quendo\\Daten"));
}

// The lookup over sorted folders must answer exactly what testing every folder as a
// prefix answers, also when folders are prefixes of one another.
TEST(KuvoOnlineFilterTest, PrefixLookupAgreesWithTestingEveryFolder) {
    // The names are chosen to sit close together in sorted order: "a" is a prefix of "abc" and of
    // "a-b", "b" of "b\c". A lookup that inspects just the nearest neighbour could miss the
    // shorter folder.
    const std::vector<std::string> names = {"a",    "ab",  "abc", "abd", "b",   "ba",  "b\\c",
                                            "b\\d", "c c", "C",   "z",   "ab_", "a-b", "\xC3\xA4"};
    std::vector<std::string> entries;
    // Every second name becomes an entry, starting with "a"; the others, such as "ab" and "b\d",
    // occur in the paths alone and probe the gaps.
    for (std::size_t i = 0; i < names.size(); i += 2) entries.push_back("C:\\Quendo\\" + names[i]);
    entries.push_back("/elsewhere/x");
    const TKuvoOnlineFilter filter(entries, {}, kTopDir, nullptr);
    // The folders are taken from the filter itself, so both sides work on the same stored text and
    // a difference can only come from the lookup.
    const std::vector<std::string> folders = filter.getExcludedFolders()->toArray();

    std::vector<std::string> paths = {
        "", "/", "/srv", "/elsewhere/x", "/elsewhere/y", "/srv/data/quendo/"};
    for (const std::string& a : names) {
        // The endings give an exact hit, a longer name, a subfolder and, with "~", a character
        // that sorts after the letters. 14 names with 5 endings in 2 spellings make 140 paths
        // besides the 6 fixed ones.
        for (const std::string& b : {std::string(), std::string("a"), std::string("/x"),
                                     std::string("B"), std::string("~")}) {
            paths.push_back(kTopDir + a + b);
            std::string upper = kTopDir + a + b;
            // The cast is needed because toupper is undefined for negative values, which the bytes
            // of the umlaut have where char is signed.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            paths.push_back(upper);
        }
    }
    for (const std::string& path : paths) {
        std::string lower = path;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        // The slow but obvious answer: go through all folders and accept any that begins the
        // lowered path. The filter has to agree with it on each path.
        const bool expected = std::any_of(folders.begin(), folders.end(),
                                          [&](const auto& f) { return lower.starts_with(f); });
        EXPECT_EQ(filter.isExcludedFolder(path), expected) << path;
    }
}

TEST(KuvoOnlineFilterTest, InclusionWinsOverExclusionForFiles) {
    const TKuvoOnlineFilter filter(
        {},
        {item(eFilterType::FLT_EXCLUDE, "Programme", eFilterPatternType::FPAT_END_WITH, false, true,
              {"*.exe", "*.dll"}),
         item(eFilterType::FLT_INCLUDE, "Versionen", eFilterPatternType::FPAT_START_WITH, false,
              true, {"QdVer"})},
        kTopDir, nullptr);
    // "QdVerFibu.dll" fits "*.dll" and "QdVer*" alike, and the inclusion rule wins although it
    // stands second in the list.
    EXPECT_FALSE(filter.isExcludedFile(nativePath("/srv/data/quendo/Prog/QdVerFibu.dll")));
    EXPECT_TRUE(filter.isExcludedFile(nativePath("/srv/data/quendo/Prog/fibu.dll")));
    EXPECT_TRUE(filter.isExcludedFile(nativePath("/home/u/SETUP.EXE")));
    EXPECT_FALSE(filter.isExcludedFile(nativePath("/srv/data/quendo/Daten/brief.docx")));
    EXPECT_FALSE(filter.isExcludedFile(nativePath("/srv/data/quendo/Daten/QdVerlauf.txt")));

    // The reasons: the rule that decided, by its position among its kind.
    const auto kept = filter.getFileExclusion(nativePath("/srv/data/quendo/Prog/QdVerFibu.dll"));
    // The cause is NONE, as for a file that no rule touches. The inclusion rule in the result is
    // what tells a rescued file from a plain one; for "brief.docx" further down it is null.
    EXPECT_EQ(kept.cause, eExclusionCause::NONE);
    // ASSERT ends the test here, since the next line would otherwise read through a null pointer.
    ASSERT_NE(kept.inclusionRule, nullptr);
    EXPECT_EQ(kept.inclusionRule->getName(), "Versionen");
    const auto excluded = filter.getFileExclusion(nativePath("/home/u/SETUP.EXE"));
    EXPECT_EQ(excluded.cause, eExclusionCause::FILE_RULE);
    ASSERT_NE(excluded.rule, nullptr);
    EXPECT_EQ(excluded.rule->getName(), "Programme");
    EXPECT_EQ(excluded.ruleIndex, 0u);
    const auto plain = filter.getFileExclusion(nativePath("/srv/data/quendo/Daten/brief.docx"));
    EXPECT_FALSE(plain.isExcluded());
    EXPECT_EQ(plain.inclusionRule, nullptr);
}

TEST(KuvoOnlineFilterTest, FolderRules) {
    // "Dateien" applies to files only, although its pattern fits the folder "Daten". It is there
    // to show that isIncludedFolder passes over such rules.
    const TKuvoOnlineFilter filter(
        {"C:\\Quendo\\Prog"},
        {item(eFilterType::FLT_EXCLUDE, "Assemblies", eFilterPatternType::FPAT_CONTAIN, true, false,
              {"PrivateSxS"}),
         item(eFilterType::FLT_INCLUDE, "Wichtig", eFilterPatternType::FPAT_START_WITH, true, false,
              {"Wichtig"}),
         item(eFilterType::FLT_INCLUDE, "Dateien", eFilterPatternType::FPAT_START_WITH, false, true,
              {"Daten"})},
        kTopDir, nullptr);
    EXPECT_TRUE(filter.isExcludedFolder(nativePath("/srv/data/quendo/Daten/my_privatesxs")));
    EXPECT_TRUE(filter.isExcludedFolder(nativePath("/home/u/PrivateSxS")));
    // A name rule sees the last component, here "sub", so a matching parent does not exclude its
    // subfolders. Entries of the folder list, being prefixes, do reach below.
    EXPECT_FALSE(filter.isExcludedFolder(nativePath("/srv/data/quendo/Daten/PrivateSxS/sub")));
    // inclusion rules do not rescue a folder
    EXPECT_TRUE(filter.isExcludedFolder(nativePath("/srv/data/quendo/Prog/Wichtig")));
    EXPECT_TRUE(filter.isIncludedFolder(nativePath("/srv/data/quendo/Prog/Wichtig")));
    EXPECT_FALSE(filter.isIncludedFolder(nativePath("/srv/data/quendo/Daten")));

    // The list is asked first; a rule's position counts among the exclusion rules.
    const auto listed = filter.getFolderExclusion(nativePath("/srv/data/quendo/Prog/PrivateSxS"));
    EXPECT_EQ(listed.cause, eExclusionCause::EXCLUDED_FOLDER);
    EXPECT_EQ(listed.excludedFolder, keptFolder("/srv/data/quendo/prog"));
    const auto byRule = filter.getFolderExclusion(nativePath("/home/u/PrivateSxS"));
    EXPECT_EQ(byRule.cause, eExclusionCause::FOLDER_RULE);
    ASSERT_NE(byRule.rule, nullptr);
    EXPECT_EQ(byRule.rule->getName(), "Assemblies");
    EXPECT_EQ(byRule.ruleIndex, 0u);
    EXPECT_FALSE(filter.getFolderExclusion(nativePath("/srv/data/quendo/Daten")).isExcluded());
}

TEST(KuvoOnlineFilterTest, RuleDictionariesByName) {
    // The four rules share two names: "Doppelt" stands once on each side, "Andere" twice among the
    // exclusion rules, so both kinds of clash are covered.
    const auto excluded = item(eFilterType::FLT_EXCLUDE, "Doppelt",
                               eFilterPatternType::FPAT_END_WITH, false, true, {"*.tmp"});
    const auto included = item(eFilterType::FLT_INCLUDE, "Doppelt",
                               eFilterPatternType::FPAT_START_WITH, false, true, {"a"});
    const auto other = item(eFilterType::FLT_EXCLUDE, "Andere", eFilterPatternType::FPAT_END_WITH,
                            false, true, {"*.bak"});
    const auto later = item(eFilterType::FLT_EXCLUDE, "Andere", eFilterPatternType::FPAT_END_WITH,
                            false, true, {"*.old"});
    const TKuvoOnlineFilter filter({}, {excluded, included, other, later}, kTopDir, nullptr);

    const auto all = filter.getFilters();
    EXPECT_EQ(all->size(), 2u);
    EXPECT_EQ(all->get("Doppelt"), excluded);  // exclusion rules come after inclusion rules
    // Within one kind the later rule replaces the earlier one under the same name.
    EXPECT_EQ(all->get("Andere"), later);
    EXPECT_EQ(filter.getInclusionFilters()->keysToArray(), std::vector<std::string>{"Doppelt"});
    EXPECT_EQ(filter.getInclusionFilters()->get("Doppelt"), included);
    // Two names for three exclusion rules; the inclusion rule called "Doppelt" does not get in the
    // way here because each kind has its own dictionary.
    EXPECT_EQ(filter.getExclusionFilters()->size(), 2u);
    // each call answers a new dictionary
    filter.getFilters()->clear();
    EXPECT_EQ(filter.getFilters()->size(), 2u);
    // every rule still takes part, also one whose name a later rule took over
    EXPECT_TRUE(filter.isExcludedFile("/x/b.bak"));
    EXPECT_TRUE(filter.isExcludedFile("/x/b.old"));
}

TEST(KuvoOnlineFilterTest, RulesBuiltForAnotherFolderKeepTheirOwnMapping) {
    // Seen from this rule, "/opt/qd/Temp/a.txt" is "C:\Quendo\Temp\a.txt" and fits. The same file
    // below the filter's own folder is not mapped by it and does not. Both flags are false, which
    // a full-path rule does not mind.
    const auto own = std::make_shared<TFilterItem>(
        eFilterType::FLT_EXCLUDE, "Eigen", eFilterPatternType::FPAT_START_WITH, false, false, true,
        std::vector<std::string>{"C:\\Quendo\\Temp\\"}, nativePath("/opt/qd"), nullptr);
    const auto named = item(eFilterType::FLT_EXCLUDE, "Name", eFilterPatternType::FPAT_START_WITH,
                            true, false, {"Quendo"}, nativePath("/opt/qd/"));
    const TKuvoOnlineFilter filter({}, {own, named}, kTopDir, nullptr);
    EXPECT_TRUE(filter.isExcludedFile(nativePath("/opt/qd/Temp/a.txt")));
    EXPECT_FALSE(filter.isExcludedFile(nativePath("/srv/data/quendo/Temp/a.txt")));
    // the rule's own installation folder is named as the canonical one
    EXPECT_TRUE(filter.isExcludedFolder(nativePath("/opt/qd")));
    // Outside the rule's installation folder "qd" is an ordinary name and does not begin with
    // "Quendo".
    EXPECT_FALSE(filter.isExcludedFolder(nativePath("/srv/data/qd")));
}

TEST(KuvoOnlineFilterTest, NullRuleIsRefused) {
    // The constructor itself refuses, so a filter never exists with a rule it could not ask.
    EXPECT_THROW(TKuvoOnlineFilter({}, {nullptr}, kTopDir, nullptr),
                 Quendo::System::EArgumentNilException);
}

TEST(KuvoOnlineFilterTest, NulInAPathIsAnInvalidArgument) {
    const TKuvoOnlineFilter filter({"C:\\Quendo\\Work"}, {}, kTopDir, nullptr);
    // The part before the NUL lies below an excluded folder, so a plain prefix test would answer
    // true. The path has to be checked before that answer is given.
    const std::string path = std::string("/srv/data/quendo/Work/a") + '\0' + "b";
    EXPECT_THROW(filter.isExcludedFolder(path), EArgumentException);
    EXPECT_THROW(filter.isIncludedFolder(path), EArgumentException);
    EXPECT_THROW(filter.isExcludedFile(path), EArgumentException);
}

TEST(KuvoOnlineFilterTest, ReadsTheDocument) {
    // The first source entry has doubled backslashes in its value and the second single ones; both
    // have to end up below the installation folder. "Enabled", "Id" and "Other" must not disturb
    // the reading.
    const nlohmann::json document = {
        {"FilterSettings",
         {{"Enabled", true},
          {"Id", "x"},
          {"FilterList",
           {{{"Name", "Programme"},
             {"Type", "END_WITH"},
             {"ApplyToFile", true},
             {"PatternList", {{{"Pattern", "*.exe"}}}}},
            {{"Name", "Versionen"},
             {"Include", true},
             {"Type", "START_WITH"},
             {"ApplyToFile", true},
             {"PatternList", {{{"Pattern", "QdVer"}}}}}}}}},
        {"DeselectedSourceList", {"C:\\\\Quendo\\\\Prog\\\\Bin", "C:\\Quendo\\Hilfe"}},
        {"Other", 1},
    };
    // Going through dump() tests the text form; it escapes the backslashes and parsing restores
    // them, so the doubled ones arrive still doubled.
    const auto filter = TKuvoOnlineFilter::CreateFromJson(document.dump(), kTopDir, nullptr);
    EXPECT_EQ(sorted(filter->getExcludedFolders()->toArray()),
              (std::vector<std::string>{keptFolder("/srv/data/quendo/hilfe"),
                                        keptFolder("/srv/data/quendo/prog/bin")}));
    EXPECT_EQ(filter->getInclusionFilters()->keysToArray(), std::vector<std::string>{"Versionen"});
    EXPECT_EQ(filter->getExclusionFilters()->keysToArray(), std::vector<std::string>{"Programme"});
    EXPECT_TRUE(filter->isExcludedFile(nativePath("/srv/data/quendo/Daten/x.exe")));
    // "QdVer.exe" fits a rule of each kind, which shows that "Include" was read per rule and that
    // inclusion still wins after loading.
    EXPECT_FALSE(filter->isExcludedFile(nativePath("/srv/data/quendo/Daten/QdVer.exe")));

    // Both main keys may be absent. The result is a working filter without rules or folders that
    // excludes nothing here, not an error.
    const auto empty = TKuvoOnlineFilter::CreateFromJson(std::string("{}"), kTopDir, nullptr);
    EXPECT_EQ(empty->getFilters()->size(), 0u);
    EXPECT_EQ(empty->getExcludedFolders()->count(), 0u);
    EXPECT_FALSE(empty->isExcludedFolder(nativePath("/srv/data/quendo/Prog")));
}

}  // namespace
