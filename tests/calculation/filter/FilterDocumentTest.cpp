// Which filter document a calculation uses: the one below the installation's base
// folder, without a base folder one in the working folder, else the built-in one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "calculation/filter/FilterDocument.h"
#include "framework/environment/ApplicationBase.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterDocument;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::Testing::TTempDir;

// A document whose one rule leaves out the files ending in suffix.
std::string leavingOut(const std::string& suffix) {
    // The suffix is put into the JSON text unescaped, so it must not contain quotes or
    // backslashes. ".pdf" yields the mask "*.pdf"; the asterisk is needed because END_WITH adds
    // none to a rule for files only.
    return R"({"FilterSettings":{"FilterList":[{"Include":false,"Name":"Test","Type":"END_WITH",)"
           R"("ApplyToFile":true,"PatternList":[{"Pattern":"*)" +
           suffix + R"("}]}]},"DeselectedSourceList":[]})";
}

// Both the start folder provider and the working folder outlive a single test, so the fixture puts
// them back afterwards.
class FilterDocumentTest : public ::testing::Test {
protected:
    void TearDown() override {
        TApplicationBaseMarker::setStartFolderProvider({});
        // Empty means workIn was not called. The way back is taken here, before the temp member is
        // destroyed, so the process does not remain in a deleted folder.
        if (!FWorkingFolder.empty()) {
            EXPECT_EQ(chdir(FWorkingFolder.c_str()), 0);
        }
    }
    void startIn(const std::string& folder) {
        // The lambda keeps its own copy of folder, since the callers pass temporaries that are
        // gone when the provider is asked.
        TApplicationBaseMarker::setStartFolderProvider([folder] { return folder; });
    }
    void workIn(const std::string& folder) {
        char current[4096];
        ASSERT_NE(getcwd(current, sizeof current), nullptr);
        // Remembered before the change of folder. A second call in one test would overwrite it
        // with the folder of the first call.
        FWorkingFolder = current;
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    TTempDir temp;
    std::string FWorkingFolder;
};

TEST_F(FilterDocumentTest, TheBaseFolderDocumentComesBeforeTheBuiltInOne) {
    temp.writeFile("Basis/application.base.marker");
    temp.makeFolder("Basis/bin");
    // The marker lies in "Basis" but the start folder is "Basis/bin", so the base folder has to be
    // found from below. The expected file name is returned even though the file does not exist
    // yet.
    startIn(temp / "Basis/bin");
    const std::string file = temp / "Basis/tools/Interne Tools/kolfilter.json";
    EXPECT_EQ(filterDocumentFile(), file);
    const std::string quendo = temp / "Quendo/";

    // Without the file: the built-in rules, which keep PDF documents.
    EXPECT_FALSE(loadFilterRules(quendo, nullptr)->isExcludedFile(quendo + "a.pdf"));
    // Creates the file together with its folders, because std::ofstream creates none. The
    // temporary stream on the next line is closed at the end of its statement, so the rules are
    // complete when they are loaded.
    temp.writeFile("Basis/tools/Interne Tools/kolfilter.json");
    std::ofstream(file) << leavingOut(".pdf");
    const auto rules = loadFilterRules(quendo, nullptr);
    EXPECT_TRUE(rules->isExcludedFile(quendo + "a.pdf"));
    // The installation's document replaces the built-in rules and is not added to them: its only
    // rule names ".pdf", so an ".exe" file is kept.
    EXPECT_FALSE(rules->isExcludedFile(quendo + "a.exe"));
}

TEST_F(FilterDocumentTest, WithoutBaseFolderTheWorkingFolderDocumentCounts) {
    temp.makeFolder("Programm");
    startIn(temp / "Programm");
    workIn(temp.path());
    // With no marker to find, the answer is a bare relative name, which depends on the working
    // folder at the time the file is opened.
    EXPECT_EQ(filterDocumentFile(), "kolfilter.json");
    std::ofstream(temp / "kolfilter.json") << leavingOut(".txt");
    EXPECT_TRUE(loadFilterRules(temp / "Quendo/", nullptr)->isExcludedFile(temp / "Quendo/a.txt"));
}

TEST_F(FilterDocumentTest, ABrokenDocumentIsNotReplacedByTheBuiltInOne) {
    temp.writeFile("Basis/application.base.marker");
    startIn(temp / "Basis");
    temp.writeFile("Basis/tools/Interne Tools/kolfilter.json");
    // The file exists but does not parse. The error must reach the caller, as a silent change to
    // the built-in rules would hide that the installation's own rules are not in force.
    std::ofstream(temp / "Basis/tools/Interne Tools/kolfilter.json") << "{ kaputt";
    EXPECT_ANY_THROW(loadFilterRules(temp / "Quendo/", nullptr));
}

}  // namespace
