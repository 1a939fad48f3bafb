// The rotating file logger: when a new file starts (daily, monthly, never), the
// byte-order mark of new files, the buffer and its boundaries, and what happens
// without a file (full disks and failing writes: RotatingFileLoggerPosixTest.cpp).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FileHandle.h"
#include "tests/framework/logging/RotatingFileLoggerFixture.h"

namespace {

// --- rotation decisions -------------------------------------------------------------

struct TStep {
    // Moment the item carries. TDateTime also takes a plain double, which the steps with NaN and
    // 1e300 rely on.
    TDateTime timestamp;
    // Answer due at this point of the sequence: true when the item must start a new file. It
    // depends on the steps before it as well as on the timestamp.
    bool expected;
    // Printed when the step fails, since the loop gives no other hint of which row it was.
    const char* what;
};

// Plays the steps in order against one strategy. The rows of a table are a history, not separate
// cases: moving or removing one can change the right answer of those after it.
void expectDecisions(eLOG_ROTATION rotation, const std::vector<TStep>& steps) {
    // Made once, outside the loop, because the strategy remembers the period it is in. A new one
    // per step would take each item for its first and answer true.
    auto strategy = TDateLogRotationRequiredStrategy<TLogItem>::Create(rotation);
    for (const auto& step : steps) {
        // Text, thread number and level are the same for each step, so only the timestamp can
        // change the answer.
        const TLogItem item("x", 1, step.timestamp, LOG_LEVEL_ERROR);
        EXPECT_EQ(strategy(item), step.expected) << step.what;
    }
}

// The row with the clock set back checks two things: 14 May after 15 May starts no file, and it
// does not move the period back either. If it did, the next row, 15 May 23:59:59.999, would count
// as a new day and answer true.
TEST(DateLogRotationTest, DailyStartsAFileWhenTheDateChanges) {
    const auto may14 = local_days{year{2024} / 5 / 14};
    const auto may15 = local_days{year{2024} / 5 / 15};
    expectDecisions(LOG_ROTATION_DAILY,
                    {
                        {at(may14, 23h + 59min), true, "first item"},
                        {at(may14, 23h + 59min + 30s), false, "same day"},
                        {at(may15, 1min), true, "00:01 of the next day"},
                        {at(may15, 12h), false, "later that day"},
                        {at(may14, 23h), false, "clock set back"},
                        {at(may15, 23h + 59min + 59s + 999ms), false, "end of that day"},
                        {at(may15 + std::chrono::days{1}), true, "midnight of the day after"},
                    });
}

// The period counts from the first of the month, not from the item that opened the file. The file
// of 4 March shows it: 1 April 01:00 is only 28.04 days after that item, too few for a new file,
// but 31.04 days after 1 March, which is more than 30.4375.
TEST(DateLogRotationTest, MonthlyMeasuresMonthsOf30Point4375Days) {
    const auto y = year{2023};
    expectDecisions(LOG_ROTATION_MONTHLY,
                    {
                        {at(y / 2 / 1, 10h), true, "first item, 1 February"},
                        {at(y / 3 / 2, 12h), false, "2 March: 29.5 days"},
                        {at(y / 3 / 4), true, "4 March: 31 days"},
                        {at(y / 3 / 31, 23h), false, "31 March: the period started 1 March"},
                        {at(y / 2 / 20), false, "clock set back"},
                        {at(y / 4 / 1, 1h), true, "1 April"},
                    });
}

// February 2024 has 29 days, so 1 March 12:00 lies 29.5 days after 1 February, below 30.4375, and
// still goes to the February file. A day later it is 30.5 days, and a new file starts.
TEST(DateLogRotationTest, MonthlyStartsOneFileInTheLastHoursOfALongMonth) {
    const auto y = year{2024};
    expectDecisions(LOG_ROTATION_MONTHLY,
                    {
                        {at(y / 1 / 1, 8h), true, "first item"},
                        {at(y / 1 / 31, 11h), false, "31 January, 30.46 days in"},
                        {at(y / 1 / 31, 23h), false, "still January"},
                        {at(y / 2 / 1), true, "1 February"},
                        {at(y / 3 / 1, 12h), false, "1 March: 29.5 days after 1 February"},
                        {at(y / 3 / 2, 12h), true, "2 March: 30.5 days"},
                    });
}

// After the first true the answer stays false, however far the time moves in either direction.
TEST(DateLogRotationTest, NoneStartsOnlyTheFirstFile) {
    expectDecisions(LOG_ROTATION_NONE, {
                                           {at(year{2024} / 5 / 14), true, "first item"},
                                           {at(year{2024} / 5 / 15), false, "next day"},
                                           {at(year{2025} / 1 / 1), false, "next year"},
                                           {at(year{2020} / 1 / 1), false, "clock set back"},
                                       });
}

// A timestamp that is no date must also leave the period as it was. If 1e300 became the start of
// the period, 1 September would look like a clock set back and start no file.
TEST(DateLogRotationTest, TimestampsThatAreNoDatesStartNoFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto rotation : {LOG_ROTATION_DAILY, LOG_ROTATION_MONTHLY}) {
        expectDecisions(rotation, {
                                      {at(year{2024} / 5 / 14), true, "first item"},
                                      {nan, false, "not a number"},
                                      {1e300, false, "far beyond year 9999"},
                                      {at(year{2024} / 9 / 1), true, "a valid later date"},
                                  });
    }
    // The first item opens a file whatever its timestamp.
    expectDecisions(LOG_ROTATION_DAILY, {{nan, true, "first item"}});
}

// The period is state that the copies have in common. If each copy kept its own, the second one
// would take the item for its first and answer true too.
TEST(DateLogRotationTest, CopiesOfTheStrategyShareOnePeriod) {
    const auto strategy = TDateLogRotationRequiredStrategy<TLogItem>::Create(LOG_ROTATION_DAILY);
    const auto copy = strategy;
    const TLogItem item("x", 1, at(year{2024} / 5 / 14), LOG_LEVEL_ERROR);
    // Asking the original first begins the day; the copy is then asked about the same item.
    EXPECT_TRUE(strategy(item));
    EXPECT_FALSE(copy(item));
}

// The two items are two minutes apart but on either side of midnight, so the date decides and not
// the time elapsed.
TEST_F(RotatingFileLoggerTest, DailyRotationWritesEachDayToItsOwnFileWithABom) {
    const auto may14 = local_days{year{2024} / 5 / 14};
    {
        // The inner scope ends the logger before the files are read, because entries may still
        // wait in its buffer until then.
        TLogger logger(TDateLogRotationRequiredStrategy<TLogItem>::Create(LOG_ROTATION_DAILY),
                       numberedFiles());
        logger.log(TLogItem("late", 7, at(may14, 23h + 59min), LOG_LEVEL_WARN));
        logger.log(TLogItem("early", 7, at(may14 + std::chrono::days{1}, 1min), LOG_LEVEL_WARN));
    }
    // ASSERT stops the test here, since FFiles[1] below would be out of range with one file.
    ASSERT_EQ(FFiles.size(), 2U);
    // The process number between "PID[" and this text differs from run to run, so the lines are
    // compared by their start and end only.
    const std::string prefix = "] TID[7] ";
    const std::string first = readAll(FFiles[0]);
    const std::string second = readAll(FFiles[1]);
    EXPECT_TRUE(first.starts_with(BOM + "PID[")) << first;
    EXPECT_TRUE(first.ends_with(prefix + "5/14/2024 23:59:00,000 [LOG_LEVEL_WARN]: late\r\n"))
        << first;
    EXPECT_TRUE(second.starts_with(BOM + "PID[")) << second;
    EXPECT_TRUE(second.ends_with(prefix + "5/15/2024 00:01:00,000 [LOG_LEVEL_WARN]: early\r\n"))
        << second;
}

// The last item is dated before the first, and it too is appended in the order of logging.
// messageOnly adds no line ends, hence "abc" without a break.
TEST_F(RotatingFileLoggerTest, WithoutRotationOneFileHoldsTheWholeRun) {
    {
        TLogger logger(TDateLogRotationRequiredStrategy<TLogItem>::Create(LOG_ROTATION_NONE),
                       numberedFiles(), messageOnly());
        logger.log(item("a", at(year{2024} / 5 / 14)));
        logger.log(item("b", at(year{2024} / 6 / 30)));
        logger.log(item("c", at(year{2023} / 1 / 1)));
    }
    ASSERT_EQ(FFiles.size(), 1U);
    EXPECT_EQ(readAll(FFiles[0]), BOM + "abc");
}

// With no strategy to ask, the first item still has to open a file; the item two months later must
// not.
TEST_F(RotatingFileLoggerTest, EmptyRotationStrategyStartsOnlyTheFirstFile) {
    {
        TLogger logger({}, numberedFiles(), messageOnly());
        logger.log(item("a", at(year{2024} / 5 / 14)));
        logger.log(item("b", at(year{2024} / 7 / 14)));
    }
    ASSERT_EQ(FFiles.size(), 1U);
    EXPECT_EQ(readAll(FFiles[0]), BOM + "ab");
}

TEST_F(RotatingFileLoggerTest, BytesWaitInTheBufferUntilItIsFullOrFlushed) {
    TLogger logger({}, numberedFiles(), messageOnly(), 8);
    logger.log(item("1234"));  // BOM + 4 bytes: 7 of 8
    ASSERT_EQ(FFiles.size(), 1U);
    // The file exists but is empty: the byte-order mark is not written on opening, it waits in the
    // buffer with the first item.
    EXPECT_EQ(readAll(FFiles[0]), "");
    logger.log(item("56"));  // fills the buffer, which is written; "6" waits
    // 3 bytes of mark and 5 digits make the 8 that fit. An item may therefore be split between two
    // writes.
    EXPECT_EQ(readAll(FFiles[0]), BOM + "12345");
    logger.flush();
    EXPECT_EQ(readAll(FFiles[0]), BOM + "123456");
    logger.flush();  // nothing waiting: nothing written twice
    EXPECT_EQ(readAll(FFiles[0]), BOM + "123456");
}

// The sizes sit around the boundaries. The mark alone fills 3; 999 is one less than the large
// item; at 1003 the mark and "<" leave room for 999 of the 1000 letters; 8192 holds all 1005 bytes
// until the logger ends.
TEST_F(RotatingFileLoggerTest, ItemsLargerThanTheBufferArriveWhole) {
    std::string large;
    // Changing letters make swapped pieces visible, which a run of one letter would hide.
    for (int i = 0; i < 1000; ++i) large += static_cast<char>('a' + i % 26);
    for (const std::uint32_t bufferSize : {3U, 7U, 8U, 64U, 999U, 1003U, 8192U}) {
        // Without this, the names of earlier rounds would break the count below and FFiles[0]
        // would be an old file.
        FFiles.clear();
        {
            TLogger logger({}, numberedFiles(), messageOnly(), bufferSize);
            logger.log(item("<"));
            logger.log(item(large));
            logger.log(item(">"));
        }
        ASSERT_EQ(FFiles.size(), 1U);
        EXPECT_EQ(readAll(FFiles[0]), BOM + "<" + large + ">") << "buffer " << bufferSize;
        // A file left with bytes would be continued without a mark if a later round opened it
        // again.
        std::remove(FFiles[0].c_str());
    }
}

// The mark takes 3 bytes, so none of these sizes can hold it, and 0 could hold nothing at all.
// Only the resulting bytes are checked, not the size the logger picks instead.
TEST_F(RotatingFileLoggerTest, ABufferTooSmallForTheByteOrderMarkIsEnlarged) {
    for (const std::uint32_t bufferSize : {0U, 1U, 2U}) {
        FFiles.clear();
        {
            TLogger logger({}, numberedFiles(), messageOnly(), bufferSize);
            logger.log(item("abc"));
        }
        ASSERT_EQ(FFiles.size(), 1U);
        EXPECT_EQ(readAll(FFiles[0]), BOM + "abc") << "buffer " << bufferSize;
        std::remove(FFiles[0].c_str());
    }
}

// The level is checked as each item is logged: "fatal" was accepted before the change to
// LOG_LEVEL_OFF and stays. Under OFF a fatal item is refused, while an item that itself has
// LOG_LEVEL_ALL passes.
TEST_F(RotatingFileLoggerTest, ItemsBelowTheLevelAreNotWritten) {
    {
        TLogger logger({}, numberedFiles(), messageOnly());
        logger.log(TLogItem("info", 1, 45000.0, LOG_LEVEL_INFO));
        logger.log(TLogItem("fatal", 1, 45000.0, LOG_LEVEL_FATAL));
        logger.setLevel(LOG_LEVEL_OFF);
        logger.log(TLogItem("all", 1, 45000.0, LOG_LEVEL_ALL));
        logger.log(TLogItem("fatal again", 1, 45000.0, LOG_LEVEL_FATAL));
    }
    ASSERT_EQ(FFiles.size(), 1U);
    EXPECT_EQ(readAll(FFiles[0]), BOM + "fatalall");
}

// The strategy hands over only the handle, so the logger has to learn from the file itself that it
// already holds bytes. The new entry goes behind them.
TEST_F(RotatingFileLoggerTest, AFileThatHoldsBytesIsContinuedWithoutABom) {
    const std::string path = FDir / "existing.log";
    { std::ofstream(path, std::ios::binary) << "old\n"; }
    {
        TLogger logger(
            {},
            [&](const TLogItem&) {
                TFileHandle handle;
                bool created = true;
                std::uint32_t error = 0;
                // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a lambda
                // that returns a handle does not allow.
                EXPECT_TRUE(Quendo::Platform::openOrCreateFile(path, handle, created, error));
                return handle;
            },
            messageOnly());
        logger.log(item("new"));
    }
    EXPECT_EQ(readAll(path), "old\nnew");
}

// The three strategies are an empty one, one that returns a handle without a file, and one that
// throws. Each meets 100 items of 10 bytes with a buffer of 16, so the buffer would overflow many
// times over.
TEST_F(RotatingFileLoggerTest, WithoutAFileItemsAreDroppedQuietly) {
    const std::vector<TNextLogFileStrategy<TLogItem>> noFile = {
        {},
        [](const TLogItem&) { return TFileHandle(); },
        [](const TLogItem&) -> TFileHandle { throw std::runtime_error("no folder"); },
    };
    for (const auto& next : noFile) {
        TLogger logger(TDateLogRotationRequiredStrategy<TLogItem>::Create(LOG_ROTATION_DAILY), next,
                       messageOnly(), 16);
        for (int i = 0; i < 100; ++i) {
            EXPECT_NO_THROW(logger.log(item("0123456789", 45000.0 + i)));
        }
        EXPECT_NO_THROW(logger.flush());
        // The destructor then runs on a logger that is already finalized.
        EXPECT_NO_THROW(logger.finalize());
    }
}

// 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte, which "(" is not. The bytes must
// arrive unchanged, with no replacement characters.
TEST_F(RotatingFileLoggerTest, InvalidUtf8IsWrittenAsItIs) {
    const std::string odd("name\xFF\xC3(.txt", 10);
    {
        TLogger logger({}, numberedFiles(), messageOnly());
        logger.log(item(odd));
    }
    ASSERT_EQ(FFiles.size(), 1U);
    EXPECT_EQ(readAll(FFiles[0]), BOM + odd);
}

// An encoding without a byte-order mark that fails on texts holding "!".
class TPickyEncoding final : public ITextEncoding {
public:
    // An empty preamble means the file begins directly with the first encoded text.
    std::string getPreamble() const override { return ""; }
    // The brackets show in the file that a text went through the encoding, and that it did so
    // once.
    std::string encode(const std::string& text) const override {
        if (text.find('!') != std::string::npos) throw std::range_error("cannot encode");
        return "[" + text + "]";
    }
};

// The failing text stands between two good ones: "[a]" still waits in the buffer when "b!" throws
// and must survive it, and "c" must be taken afterwards.
TEST_F(RotatingFileLoggerTest, TheEncodingDecidesTheBytesAndFailuresLeaveNone) {
    {
        TLogger logger({}, numberedFiles(), messageOnly(), 8192,
                       std::make_shared<TPickyEncoding>());
        logger.log(item("a"));
        EXPECT_NO_THROW(logger.log(item("b!")));
        logger.log(item("c"));
    }
    ASSERT_EQ(FFiles.size(), 1U);
    EXPECT_EQ(readAll(FFiles[0]), "[a][c]");
}

}  // namespace
