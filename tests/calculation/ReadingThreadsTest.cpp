// The calculation gives the same results however many threads read and judge the
// folders: sums, counters, ledger, excluded folders, largest lists (with their ties),
// hard links counted once, visited and skipped folders, and the closing log tables.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "tests/support/QuendoInstallation.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using AsyncFileSizeCalculator::TAsyncFileSizeCalculator;
using CalculationDetails::TFileSum;

std::ostream& operator<<(std::ostream& out, const TFileSum& sum) {
    return out << sum.files << '/' << sum.bytes;
}

// Everything a finished calculation tells, as one text.
std::string fingerprint(const TAsyncFileSizeCalculator& calculator,
                        const TRecordingLogger& logger) {
    std::ostringstream out;
    const auto status = calculator.getStatus();
    out << "status " << status->isFinished() << status->isAborted() << ' '
        << status->getCurrentFilesProcessed() << ' ' << status->getTotalFilesExamined() << ' '
        << status->getQuendoFileSize().get() << ' ' << status->getQuendoOrgFileSize().get() << ' '
        << status->getAdditionalFileSize().get() << ' ' << status->getAdditionalOrgFileSize().get()
        << '\n';
    const auto details = calculator.getDetails();
    if (details) {
        for (const auto& row : details->exclusions) {
            out << "rule " << static_cast<int>(row.cause) << ' ' << row.rule << ' ' << row.quendo
                << ' ' << row.additional << '\n';
        }
        for (const auto& folder : details->excludedFolders) {
            out << "folder " << folder.path << ' ' << folder.rule << ' '
                << (folder.size ? *folder.size : TFileSum{}) << '\n';
        }
        for (const auto* list : {&details->largestFolders, &details->largestTypes}) {
            for (const auto& entry : *list) {
                out << "largest " << entry.name << ' ' << entry.originalBytes << ' '
                    << entry.compressedBytes << '\n';
            }
        }
        out << "counted " << details->countedQuendoBytes << ' ' << details->countedAdditionalBytes
            << " links " << details->furtherLinks.quendo << ' ' << details->furtherLinks.additional
            << '\n';
    }
    for (const auto& dir : calculator.getExaminedDirs()) out << "examined " << dir << '\n';
    for (const auto& dir : calculator.getSkippedDirs()) out << "skipped " << dir << '\n';
    for (const auto& [level, message] : logger.entries()) out << "log " << message << '\n';
    return out.str();
}

class ReadingThreadsTest : public ::testing::Test {
protected:
    // Beside the installation: many folders of equal sums (ties in the largest
    // lists), files of one size under many extensions, and hard links whose first
    // link in walk order is left out by the rules while a later one is counted, or
    // that join the installation and the further source.
    void SetUp() override {
        for (int i = 0; i < 60; ++i) {
            const std::string folder =
                "Quendo/Daten/Mandant" + std::to_string(i % 7) + "/Jahr" + std::to_string(i) + "/";
            for (const char* name : {"a.pdf", "b.txt", "c.DOC", "d.zip", "e", "f.tmp", "g.exe"}) {
                temp.writeFile(folder + name, 4096);
            }
            temp.writeFile(folder + "typ." + std::to_string(i), 1000);
        }
        temp.writeFile("Quendo/Daten/Mandant1/Jahr1/shared.tmp", 7000);
        link("Quendo/Daten/Mandant1/Jahr1/shared.tmp", "Quendo/Daten/Mandant3/Jahr3/shared.dat");
        link("Quendo/Daten/Mandant1/Jahr1/shared.tmp", "Quendo/Daten/Mandant5/Jahr40/shared.txt");
        temp.writeFile("Quendo/Daten/Mandant2/Jahr2/both.pdf", 9000);
        link("Quendo/Daten/Mandant2/Jahr2/both.pdf",
             installation.further.substr(temp.path().size() + 1) + "/both-again.pdf");
    }

    void link(const std::string& existing, const std::string& added) const {
        std::filesystem::create_hard_link(temp / existing, temp / added);
    }

    // The fingerprint of a calculation with the embedded filter on readers threads.
    std::string calculate(unsigned readers, bool keepDetails) {
        const auto document = Platform::findResource("KOLFILTER_JSON_FILE");
        auto filter = KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr)
                          .createFilterFromString(*document, temp / "Quendo/");
        auto user = std::make_shared<InfoContainer::TUserInfo>();
        user->setQuendoDir(temp / "Quendo/");
        user->setKuvoOnlineDirs({temp / "Weitere/"});
        auto logger = std::make_shared<TRecordingLogger>();
        TAsyncFileSizeCalculator calculator(
            user, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter), logger);
        calculator.setReadingThreads(readers);
        calculator.setKeepDetails(keepDetails);
        calculator.start();
        EXPECT_TRUE(calculator.waitUntilFinished(std::chrono::seconds(60)));
        EXPECT_FALSE(calculator.getStatus()->isAborted())
            << calculator.getStatus()->getAbortReason();
        return fingerprint(calculator, *logger);
    }

    TTempDir temp;
    TQuendoInstallation installation{temp};
};

TEST_F(ReadingThreadsTest, ResultsDoNotDependOnTheThreadCount) {
    for (const bool keepDetails : {true, false}) {
        SCOPED_TRACE(keepDetails ? "with details" : "without details");
        const std::string alone = calculate(1, keepDetails);
        // The fixture's files reach every part of the fingerprint. Where the listing
        // tells no link count, each link is a file of its own.
        if (keepDetails) {
            EXPECT_NE(alone.find(Platform::LISTING_TELLS_LINK_COUNT ? "links 2/14000 1/9000"
                                                                    : "links 0/0 0/0"),
                      std::string::npos)
                << alone;
        }
        EXPECT_NE(alone.find("log Total files:"), std::string::npos);
        for (const unsigned readers : {2u, 8u, 8u, 3u}) {
            SCOPED_TRACE(readers);
            EXPECT_EQ(calculate(readers, keepDetails), alone);
        }
    }
}

}  // namespace
}  // namespace Quendo::Testing
