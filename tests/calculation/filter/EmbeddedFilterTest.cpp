// The embedded filter document: its shape, and its decisions on a realistic set of
// paths of a POSIX installation and of the same installation written for Windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "tests/support/NativePath.h"

namespace {

using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterPatternType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common::eFilterType;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory;

// Looks the document up and builds a new filter from it on each call, so every test has a filter
// of its own. A failed lookup throws, which gtest reports as a failure of the calling test, before
// the empty result could be dereferenced.
std::shared_ptr<IKuvoOnlineFilter> embeddedFilter(const std::string& topDir) {
    const auto document = Quendo::Platform::findResource("KOLFILTER_JSON_FILE");
    if (!document) throw std::runtime_error("no embedded filter document");
    return TKuvoOnlineFilterFactory(nullptr).createFilterFromString(*document, topDir);
}

// As the calculation asks: the entry's folder first, then the entry itself.
bool isExcluded(const IKuvoOnlineFilter& filter, const std::string& path, char delimiter) {
    // The folder is cut before its last delimiter and so has no trailing one:
    // "/srv/data/quendo/Prog/QFibu.exe" asks for "/srv/data/quendo/Prog". The path must contain
    // the delimiter, otherwise rfind finds nothing and the whole path would be taken as the
    // folder.
    const std::string folder = path.substr(0, path.rfind(delimiter));
    // Only the direct parent is asked as a folder. That is why "PrivateSxS/manifest.xml" is
    // expected to be excluded but "PrivateSxS/sub/readme.txt" is not: there the folder in question
    // is "sub".
    return filter.isExcludedFolder(folder) || filter.isExcludedFile(path);
}

struct TPathCase {
    std::string path;  // below the installation folder, or absolute
    // The combined answer for folder and file; the table does not tell which of the two excluded
    // the path.
    bool excluded;
};

// Paths below the installation folder are written relative to it.
const TPathCase kPaths[] = {
    {"Prog/QFibu.exe", true},
    {"Prog64/Bin/QLohn.dll", true},
    {"Mavrek/Prog/ident.mk", true},
    {"Hilfe/Handbuch/fibu.pdf", true},
    {"Hilfe2/notiz.txt", true},  // a plain text prefix of "hilfe"
    {"Tools/Interne Tools/kolfilter.json", true},
    {"Leerdaten/Fibu/leer.dat", true},
    {"Vorlagen/Briefe/Standard.dotx", true},
    {"Vorlagen/Eigene/Brief.dotx", false},
    {"Mavrek/Daten/kunden.dat", false},
    {"Daten/Mandant001/Fibu/Buchungen.dat", false},
    {"Daten/Mandant001/Fibu/Buchungen.QIX", true},
    {"Daten/Mandant001/Fibu/setup.exe", true},
    {"Daten/Mandant001/Temp/abc.TMP", true},
    {"Daten/Mandant001/Fibu/QdVerFibu.dll", false},
    {"Daten/Mandant001/QdBelegArchiv64.dll", false},
    {"Daten/Mandant001/~$Rechnung.docx", true},
    {"Daten/Mandant001/.~lock.Rechnung.odt#", true},
    {"Daten/Mandant001/Rechnung.docx", false},
    {"Daten/Mandant001/QdLayoutKunde.xml", true},
    {"Daten/Mandant001/MeinQdLayout.xml", false},
    {"Daten/Mandant001/Lizenzhinweis_2024.txt", true},
    {"Daten/Sicherung/FIBU_2023-01-05.DSI", true},
    {"Daten/Sicherung/lohn_2023-01-05.azi", true},
    {"Daten/Sicherung/xFIBU_2023.DSI", false},
    {"Daten/Sicherung/FIBU_2023-01-05.zip", false},
    {"Daten/Lohn/M00042_2011_Lohnjournal.zip", true},
    {"Daten/Lohn/M00042_2021.zip", false},
    {"Daten/Lohn/Lohnjournal_2011.zip", false},
    {"Downloads/Quendo_2023_DVD1.iso", true},
    {"Downloads/urlaub.iso", false},
    {"Daten/qdruntime-11.0.2.jar", true},
    {"Daten/qdruntime.jar", false},
    {"Daten/Mandant001/PrivateSxS/manifest.xml", true},
    {"Daten/Mandant001/x_privatesxs/manifest.xml", true},
    {"Daten/Mandant001/PrivateSxS/sub/readme.txt", false},
    {"Daten/Mandant001/\xFF\xFEscan.pdf", false},
    {"Daten/Mandant001/\xFF\xFE.exe", true},
    {"/home/anna/Dokumente/Steuer.pdf", false},
    {"/home/anna/Downloads/setup.exe", true},
    {"/home/anna/Prog/notizen.txt", false},
    {"/home/anna/Lohn/M1_2019.zip", true},
};

// The path of a POSIX installation at topDir (on Windows the same tree on drive C:).
std::string posixPath(const std::string& topDir, const std::string& path) {
    // topDir is put in front as it stands, so it must end with "/".
    return Quendo::Testing::nativePath(path.starts_with('/') ? path : topDir + path);
}

// The same path on a Windows installation below "C:\Quendo\" and drive E:.
std::string windowsPath(const std::string& path) {
    // "Prog/QFibu.exe" becomes "C:\Quendo\Prog\QFibu.exe", and "/home/anna/Prog/notizen.txt"
    // becomes "E:\home\anna\Prog\notizen.txt", which lies outside the installation and is expected
    // to be kept.
    std::string windows = path.starts_with('/') ? "E:" + path : "C:\\Quendo\\" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Pins the number of folders, rules and patterns, so a change to the embedded document that alters
// one of them has to be repeated here.
TEST(EmbeddedFilterTest, DocumentShape) {
    const auto filter = embeddedFilter("/srv/data/quendo/");
    EXPECT_EQ(filter->getExcludedFolders()->count(), 60u);
    const auto inclusion = filter->getInclusionFilters()->valuesToArray();
    const auto exclusion = filter->getExclusionFilters()->valuesToArray();
    EXPECT_EQ(inclusion.size(), 2u);
    EXPECT_EQ(exclusion.size(), 7u);

    // Collects the number of patterns of each rule under its pattern type, for inclusion and
    // exclusion rules together.
    std::map<eFilterPatternType, std::vector<std::size_t>> patternCounts;
    for (const auto& rules : {inclusion, exclusion}) {
        for (const auto& rule : rules) {
            EXPECT_FALSE(rule->getFullPathMatchOnly()) << rule->getName();
            patternCounts[rule->getPatternType()].push_back(rule->getFilterPatterns().size());
            // A rule that applies to folders must be an exclusion rule, must not apply to files as
            // well, and may hold no pattern but this one.
            if (rule->getApplyToDir()) {
                EXPECT_FALSE(rule->getApplyToFile());
                EXPECT_EQ(rule->getFltType(), eFilterType::FLT_EXCLUDE);
                EXPECT_EQ(rule->getFilterPatterns(), std::vector<std::string>{"PrivateSxS"});
            }
        }
    }
    // Sorting makes the comparison independent of the order of the rules. The expected lists below
    // must therefore be ascending; they hold 1 + 1 + 3 + 4 = 9 counts, one for each of the 2 + 7
    // rules.
    for (auto& [type, counts] : patternCounts) std::sort(counts.begin(), counts.end());
    EXPECT_EQ(patternCounts[eFilterPatternType::FPAT_START_WITH], std::vector<std::size_t>{3});
    EXPECT_EQ(patternCounts[eFilterPatternType::FPAT_END_WITH], std::vector<std::size_t>{15});
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas,
    // which braces alone do not prevent.
    EXPECT_EQ(patternCounts[eFilterPatternType::FPAT_CONTAIN], (std::vector<std::size_t>{1, 1, 7}));
    EXPECT_EQ(patternCounts[eFilterPatternType::FPAT_CUSTOM],
              (std::vector<std::size_t>{1, 2, 11, 17}));
}

TEST(EmbeddedFilterTest, DecidesAPosixInstallation) {
    // The installation folder may be given with or without its trailing delimiter. The paths are
    // built from the form with it in both rounds, so both filters must give the same answers.
    for (const std::string topDir : {"/srv/data/quendo/", "/srv/data/quendo"}) {
        const auto filter = embeddedFilter(Quendo::Testing::nativePath(topDir));
        for (const TPathCase& c : kPaths) {
            const std::string path = posixPath("/srv/data/quendo/", c.path);
            EXPECT_EQ(isExcluded(*filter, path, Quendo::Platform::PATH_DELIMITER), c.excluded)
                << topDir << " | " << path;
        }
    }
}

// The delimiter is passed explicitly and the paths bypass nativePath, so Windows paths are checked
// on every platform the test runs on.
TEST(EmbeddedFilterTest, DecidesTheSameInstallationWrittenForWindows) {
    const auto filter = embeddedFilter("C:\\Quendo\\");
    for (const TPathCase& c : kPaths) {
        const std::string path = windowsPath(c.path);
        EXPECT_EQ(isExcluded(*filter, path, '\\'), c.excluded) << path;
    }
}

TEST(EmbeddedFilterTest, OneFilterAnswersManyThreadsAlike) {
    const auto filter = embeddedFilter(Quendo::Testing::nativePath("/srv/data/quendo/"));
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector is never resized while they run, so the
    // counters need no lock.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                for (const TPathCase& c : kPaths) {
                    const std::string path = posixPath("/srv/data/quendo/", c.path);
                    if (isExcluded(*filter, path, Quendo::Platform::PATH_DELIMITER) != c.excluded) {
                        ++mismatches[t];
                    }
                }
            }
        });
    }
    // Joining comes before the counters are read, and before the filter and the counters that the
    // threads use by reference go out of scope.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
