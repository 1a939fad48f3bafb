// The entry text: process, thread ("Main" or the number), en-US date and time to the
// millisecond (date alone at midnight), level name, message, CR LF.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "framework/logging/Common.h"
#include "framework/logging/LogEntryFormat.h"
#include "platform/ProcessInfo.h"

namespace {

using namespace Quendo::System::Logging::Common;
using namespace Quendo::System::Logging::LogEntryFormat;
using namespace std::chrono_literals;
using std::chrono::local_days;
using std::chrono::year;

// Adds the time of day to the local day before converting, so leaving out the second argument
// gives midnight, the case in which the formatter prints the date alone.
TDateTime at(local_days day, std::chrono::milliseconds time = 0ms) {
    return dateTimeFromLocalTime(day + time);
}
// Lets a test write year{2024} / 5 / 14 directly: local_days turns the calendar fields into a day
// count, and the overload above does the rest.
TDateTime at(std::chrono::year_month_day day, std::chrono::milliseconds time = 0ms) {
    return at(local_days{day}, time);
}

// Month, hour, minute and second all have one digit here, so the expected text "5/14/2024
// 09:05:03,123" shows that the time is padded with zeros and the month is not.
const TDateTime MAY_14_090503_123 = at(year{2024} / 5 / 14, 9h + 5min + 3s + 123ms);

TEST(LogEntryFormatTest, EntryOfTheMainThreadAndOfAnotherThread) {
    // The second argument is the main thread's number and the third the item's own. 17 and 17
    // agree and give "Main"; in the next call 812 differs from 17 and is written as a number.
    EXPECT_EQ(formatEntry(4711, 17, 17, MAY_14_090503_123, LOG_LEVEL_INFO, "M"),
              "PID[4711] TID[Main] 5/14/2024 09:05:03,123 [LOG_LEVEL_INFO]: M\r\n");
    EXPECT_EQ(formatEntry(4711, 17, 812, MAY_14_090503_123, LOG_LEVEL_INFO, "M"),
              "PID[4711] TID[812] 5/14/2024 09:05:03,123 [LOG_LEVEL_INFO]: M\r\n");
}

TEST(LogEntryFormatTest, MessageIsInsertedUnchanged) {
    // Line breaks, a tab, printf-style sequences and the byte 0xFF, which is never valid in UTF-8,
    // must come through as they are. The entry adds just its own closing CR LF.
    EXPECT_EQ(formatEntry(1, 2, 2, MAY_14_090503_123, LOG_LEVEL_ERROR, "a\r\n\tb %s %d\xFF"),
              "PID[1] TID[Main] 5/14/2024 09:05:03,123 [LOG_LEVEL_ERROR]: a\r\n\tb %s %d\xFF\r\n");
}

TEST(LogEntryFormatTest, Timestamps) {
    struct TCase {
        TDateTime timestamp;
        const char* expected;
    };
    // One millisecond past midnight is enough to bring the time back. The year is padded to four
    // digits (99 becomes 0099) while month and day are not. The last case lies before day zero of
    // the date type, 30 December 1899, so its value is negative and must still give the right
    // hour.
    const TCase cases[] = {
        {at(year{2024} / 5 / 14), "5/14/2024"},  // midnight: the date alone
        {at(year{2024} / 5 / 14, 1ms), "5/14/2024 00:00:00,001"},
        {at(year{1999} / 12 / 31, 23h + 59min + 59s + 999ms), "12/31/1999 23:59:59,999"},
        {at(year{2024} / 1 / 2, 13h), "1/2/2024 13:00:00,000"},
        {at(year{99} / 7 / 4, 6h), "7/4/0099 06:00:00,000"},
        {at(year{1899} / 12 / 29, 18h), "12/29/1899 18:00:00,000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatEntryTimestamp(c.timestamp), c.expected) << c.timestamp;
    }
}

TEST(LogEntryFormatTest, TimestampsThatAreNoDateAreWrittenAsNumbers) {
    // A value outside the calendar must neither throw nor turn into an invented date. 1e300 is
    // written with 17 significant digits, hence the final 1 in its mantissa, and -1e7 is a day
    // count some 27,000 years before day zero.
    EXPECT_EQ(formatEntryTimestamp(1e300), "1.0000000000000001e+300");
    EXPECT_EQ(formatEntryTimestamp(-1e7), "-10000000");
    EXPECT_EQ(formatEntryTimestamp(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(formatEntryTimestamp(std::numeric_limits<double>::infinity()), "inf");
}

TEST(LogEntryFormatTest, DatesOfFourDigitYears) {
    // Both ends of the range are checked: midnight on 1/1/0001 belongs to it and a value slightly
    // smaller does not, while the last day of 9999 belongs to it and the first of 10000 does not.
    EXPECT_TRUE(isFourDigitYearDate(at(year{1} / 1 / 1)));
    EXPECT_FALSE(isFourDigitYearDate(at(year{1} / 1 / 1) - 0.001));
    EXPECT_TRUE(isFourDigitYearDate(at(year{9999} / 12 / 31, 23h + 59min)));
    EXPECT_FALSE(isFourDigitYearDate(at(year{10000} / 1 / 1)));
    EXPECT_EQ(formatEntryTimestamp(at(year{1} / 1 / 1)), "1/1/0001");
    EXPECT_EQ(formatEntryTimestamp(at(year{9999} / 12 / 31, 23h + 59min)),
              "12/31/9999 23:59:00,000");
}

TEST(LogEntryFormatTest, LevelNames) {
    using TFormat = TDefaultLogEntryFormatStrategy<TLogItem>;
    EXPECT_EQ(TFormat::getLogLevelString(LOG_LEVEL_ALL), "LOG_LEVEL_ALL");
    EXPECT_EQ(TFormat::getLogLevelString(LOG_LEVEL_FATAL), "LOG_LEVEL_FATAL");
    EXPECT_EQ(TFormat::getLogLevelString(LOG_LEVEL_OFF), "LOG_LEVEL_OFF");
    // An item may itself carry the OFF level and is still formatted, since formatting does no
    // filtering. With an empty message the blank after the colon stays.
    EXPECT_EQ(formatEntry(1, 2, 3, MAY_14_090503_123, LOG_LEVEL_OFF, ""),
              "PID[1] TID[3] 5/14/2024 09:05:03,123 [LOG_LEVEL_OFF]: \r\n");
}

TEST(LogEntryFormatTest, DefaultFormatUsesThisProcessAndItsMainThread) {
    using TFormat = TDefaultLogEntryFormatStrategy<TLogItem>;
    const std::string pid = std::to_string(Quendo::Platform::currentProcessId());
    const std::uint32_t main = Quendo::Platform::mainThreadId();
    // Any number other than the main thread's will do. The item merely carries it, so no thread
    // with this number has to exist.
    const std::uint32_t other = main + 1;
    const TLogItem fromMain("M", main, MAY_14_090503_123, LOG_LEVEL_INFO);
    const TLogItem fromOther("M", other, MAY_14_090503_123, LOG_LEVEL_INFO);

    const auto format = TFormat::getDefaultFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Invoke(fromMain),
              "PID[" + pid + "] TID[Main] 5/14/2024 09:05:03,123 [LOG_LEVEL_INFO]: M\r\n");
    EXPECT_EQ(format->Invoke(fromOther), "PID[" + pid + "] TID[" + std::to_string(other) +
                                             "] 5/14/2024 09:05:03,123 [LOG_LEVEL_INFO]: M\r\n");
    // Compares the two handles, not the text they produce, so a second instance with the same
    // behaviour would fail here.
    EXPECT_EQ(TFormat::getDefaultFormat(), format);  // one instance per process
    EXPECT_EQ(TFormat::getDefaultFormatStrategy()(fromOther), format->Invoke(fromOther));
}

TEST(LogEntryFormatTest, OrDefaultKeepsAGivenFormat) {
    using TFormat = TDefaultLogEntryFormatStrategy<TLogItem>;
    const TLogItem item("M", 1, MAY_14_090503_123, LOG_LEVEL_INFO);
    EXPECT_EQ(TFormat::orDefault([](const TLogItem& i) { return "<" + i.getMsg() + ">"; })(item),
              "<M>");
    // The braces make an empty format function, which must be replaced by the default instead of
    // being called.
    EXPECT_EQ(TFormat::orDefault({})(item), TFormat::getDefaultFormat()->Invoke(item));
}

}  // namespace
