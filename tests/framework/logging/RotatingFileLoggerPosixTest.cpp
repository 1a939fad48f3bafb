// The rotating file logger on a full disk and when a write fails for a while: the
// file-size limit of the process makes the writes fail.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include "framework/logging/OutputProblems.h"
#include "platform/ErrorCodes.h"
#include "tests/framework/logging/RotatingFileLoggerFixture.h"

namespace {

// Lowers the process's file-size limit, so writes beyond it fail (EFBIG) until the
// limit is restored. The signal such writes raise is ignored meanwhile.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FHandler)(int) = nullptr;
};

// Collects the codes of the write failures reported while it lives.
class TReporterScope {
public:
    explicit TReporterScope(std::vector<std::uint32_t>& reported) {
        using namespace Quendo::System::Logging::OutputProblems;
        FPrevious = setOutputProblemReporter(
            [&reported](eOutputProblem problem, const std::string&, std::uint32_t error) {
                if (problem == eOutputProblem::WRITE_FAILED) reported.push_back(error);
            });
    }
    ~TReporterScope() {
        Quendo::System::Logging::OutputProblems::setOutputProblemReporter(std::move(FPrevious));
    }
    TReporterScope(const TReporterScope&) = delete;
    TReporterScope& operator=(const TReporterScope&) = delete;

private:
    Quendo::System::Logging::OutputProblems::TOutputProblemReporter FPrevious;
};

// A file that cannot take a byte (the file size limit at 0) holds at most one
// buffer; what waits is dropped when the next day's file starts, which is written
// once space is back.
TEST_F(RotatingFileLoggerTest, OnAFullDiskBytesAreHeldAndDroppedAtTheNextFile) {
    const auto may14 = local_days{year{2024} / 5 / 14};
    std::optional<TFileSizeLimit> full;
    full.emplace(0);
    {
        TLogger logger(TDateLogRotationRequiredStrategy<TLogItem>::Create(LOG_ROTATION_DAILY),
                       numberedFiles(), messageOnly(), 32);
        for (int i = 0; i < 50; ++i) {
            EXPECT_NO_THROW(logger.log(item("held or dropped", at(may14, 1h))));
            EXPECT_NO_THROW(logger.flush());
        }
        logger.log(item("next day", at(may14 + std::chrono::days{1})));
        full.reset();
    }
    ASSERT_EQ(FFiles.size(), 2U);
    EXPECT_EQ(readAll(FFiles[0]), "");
    EXPECT_EQ(readAll(FFiles[1]), BOM + "next day");
}

// What a failed write left in the file is cut off again and the waiting entries are
// written whole later; an entry that no longer fits the held buffer is dropped
// whole. The failure is reported once.
TEST_F(RotatingFileLoggerTest, AFailedWriteLeavesWholeEntriesAndIsRetried) {
    std::vector<std::uint32_t> reported;
    const TReporterScope reporter(reported);
    TLogger logger({}, numberedFiles(), messageOnly(), 16);
    logger.log(item("0123456789"));
    logger.flush();  // BOM + 10 bytes
    ASSERT_EQ(FFiles.size(), 1U);
    {
        const TFileSizeLimit limit(16);
        logger.log(item("abcdefgh"));
        logger.log(item("ijklmno"));  // 15 bytes wait
        logger.flush();               // only 3 of them fit below the limit
        EXPECT_EQ(readAll(FFiles[0]), BOM + "0123456789");
        logger.log(item("pqr"));  // "p" fills the buffer, which cannot be written
    }
    EXPECT_EQ(readAll(FFiles[0]), BOM + "0123456789");
    logger.flush();
    EXPECT_EQ(readAll(FFiles[0]), BOM + "0123456789abcdefghijklmno");
    logger.log(item("!"));
    logger.flush();
    EXPECT_EQ(readAll(FFiles[0]), BOM + "0123456789abcdefghijklmno!");
    EXPECT_EQ(reported, std::vector<std::uint32_t>{Quendo::Platform::windowsErrorFromErrno(EFBIG)});
}

}  // namespace
