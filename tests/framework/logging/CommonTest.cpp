/*
 * Pins down the basic values of logging: level and rotation ordinals, the level filter, the set of
 * stack trace levels, the day-number time scale and the log item. Numbers are written out because
 * reordering an enum's members would change them without any compile error elsewhere. The filter
 * takes the item's level first and the logger's second. Times go from local milliseconds to a
 * double counting days and back, and items are copied through clone alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <type_traits>

#include "framework/logging/Common.h"

namespace {

using namespace Quendo::System::Logging::Common;
using std::chrono::hours;
using std::chrono::local_days;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::year;

TEST(LogLevelTest, IsOneByteWithTheOrdinalsOfTheScale) {
    // The size and the underlying type are checked while compiling, so a change there stops the
    // build rather than failing a test.
    static_assert(sizeof(eLOG_LEVEL) == 1);
    static_assert(std::is_same_v<std::underlying_type_t<eLOG_LEVEL>, std::uint8_t>);
    EXPECT_EQ(LOG_LEVEL_ALL, 0);
    EXPECT_EQ(LOG_LEVEL_TRACE, 1);
    EXPECT_EQ(LOG_LEVEL_DEBUG, 2);
    EXPECT_EQ(LOG_LEVEL_INFO, 3);
    EXPECT_EQ(LOG_LEVEL_WARN, 4);
    EXPECT_EQ(LOG_LEVEL_ERROR, 5);
    EXPECT_EQ(LOG_LEVEL_FATAL, 6);
    EXPECT_EQ(LOG_LEVEL_OFF, 7);
}

TEST(LogLevelTest, NameIsTheIdentifier) {
    EXPECT_EQ(logLevelName(LOG_LEVEL_ALL), "LOG_LEVEL_ALL");
    EXPECT_EQ(logLevelName(LOG_LEVEL_TRACE), "LOG_LEVEL_TRACE");
    EXPECT_EQ(logLevelName(LOG_LEVEL_DEBUG), "LOG_LEVEL_DEBUG");
    EXPECT_EQ(logLevelName(LOG_LEVEL_INFO), "LOG_LEVEL_INFO");
    EXPECT_EQ(logLevelName(LOG_LEVEL_WARN), "LOG_LEVEL_WARN");
    EXPECT_EQ(logLevelName(LOG_LEVEL_ERROR), "LOG_LEVEL_ERROR");
    EXPECT_EQ(logLevelName(LOG_LEVEL_FATAL), "LOG_LEVEL_FATAL");
    EXPECT_EQ(logLevelName(LOG_LEVEL_OFF), "LOG_LEVEL_OFF");
}

// 8 is the first value above OFF and 255 the largest a byte can hold. The lookup has to give an
// empty name for both instead of reading past its names.
TEST(LogLevelTest, NameOfAByteOutsideTheScaleIsEmpty) {
    EXPECT_EQ(logLevelName(static_cast<eLOG_LEVEL>(8)), "");
    EXPECT_EQ(logLevelName(static_cast<eLOG_LEVEL>(255)), "");
}

// ALL on an item is an exception to the scale: its ordinal 0 is below every other logger level, so
// a plain comparison would drop it. It passes even at OFF.
TEST(LevelFilterTest, AllPassesEveryLoggerLevelIncludingOff) {
    for (int logger = LOG_LEVEL_ALL; logger <= LOG_LEVEL_OFF; ++logger) {
        EXPECT_TRUE(passesLevelFilter(LOG_LEVEL_ALL, static_cast<eLOG_LEVEL>(logger)))
            << "logger level " << logger;
    }
}

// Apart from ALL, an item passes if its ordinal is at least the logger's: INFO is 3 and dropped at
// WARN, which is 4, while WARN itself passes.
TEST(LevelFilterTest, WarnLoggerDropsInfoAndDebugAndPassesWarnErrorFatal) {
    EXPECT_FALSE(passesLevelFilter(LOG_LEVEL_TRACE, LOG_LEVEL_WARN));
    EXPECT_FALSE(passesLevelFilter(LOG_LEVEL_DEBUG, LOG_LEVEL_WARN));
    EXPECT_FALSE(passesLevelFilter(LOG_LEVEL_INFO, LOG_LEVEL_WARN));
    EXPECT_TRUE(passesLevelFilter(LOG_LEVEL_WARN, LOG_LEVEL_WARN));
    EXPECT_TRUE(passesLevelFilter(LOG_LEVEL_ERROR, LOG_LEVEL_WARN));
    EXPECT_TRUE(passesLevelFilter(LOG_LEVEL_FATAL, LOG_LEVEL_WARN));
}

// FATAL is 6 and OFF is 7, so the strongest real level is dropped too. Only an item marked OFF
// reaches the limit.
TEST(LevelFilterTest, OffLoggerDropsFatal) {
    EXPECT_FALSE(passesLevelFilter(LOG_LEVEL_FATAL, LOG_LEVEL_OFF));
    EXPECT_TRUE(passesLevelFilter(LOG_LEVEL_OFF, LOG_LEVEL_OFF));
}

TEST(LevelFilterTest, AllLoggerPassesEverything) {
    for (int item = LOG_LEVEL_ALL; item <= LOG_LEVEL_OFF; ++item) {
        EXPECT_TRUE(passesLevelFilter(static_cast<eLOG_LEVEL>(item), LOG_LEVEL_ALL));
    }
}

TEST(StackTraceLevelsTest, BitsArePositionsOfTheMembers) {
    EXPECT_EQ(TStackTraceLevels{}.getBits(), 0);
    EXPECT_TRUE(TStackTraceLevels{}.isEmpty());
    EXPECT_EQ(TStackTraceLevels{eSTACK_TRACE_LEVEL::FRAME_WALK}.getBits(), 0x01);
    EXPECT_EQ(TStackTraceLevels{eSTACK_TRACE_LEVEL::RAW}.getBits(), 0x02);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(
        (TStackTraceLevels{eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW}.getBits()),
        0x03);
}

TEST(StackTraceLevelsTest, ContainsIncludeExclude) {
    TStackTraceLevels levels{eSTACK_TRACE_LEVEL::RAW};
    EXPECT_TRUE(levels.contains(eSTACK_TRACE_LEVEL::RAW));
    EXPECT_FALSE(levels.contains(eSTACK_TRACE_LEVEL::FRAME_WALK));

    // The calls are chained, so include has to return the set itself. If it returned a copy,
    // exclude would change that copy and RAW would still be in levels.
    levels.include(eSTACK_TRACE_LEVEL::FRAME_WALK).exclude(eSTACK_TRACE_LEVEL::RAW);
    EXPECT_TRUE(levels.contains(eSTACK_TRACE_LEVEL::FRAME_WALK));
    EXPECT_FALSE(levels.contains(eSTACK_TRACE_LEVEL::RAW));
    EXPECT_EQ(levels, TStackTraceLevels{eSTACK_TRACE_LEVEL::FRAME_WALK});
}

TEST(StackTraceLevelsTest, FromBitsRoundTripsAndDropsUnknownBits) {
    for (std::uint8_t bits = 0; bits < 4; ++bits) {
        EXPECT_EQ(TStackTraceLevels::fromBits(bits).getBits(), bits);
    }
    // 0xFE has all bits but the lowest. Only bit 1 of them belongs to a member, so 0x02 is left.
    EXPECT_EQ(TStackTraceLevels::fromBits(0xFE).getBits(), 0x02);
}

TEST(LogRotationTest, OrdinalsZeroToTwo) {
    EXPECT_EQ(LOG_ROTATION_NONE, 0);
    EXPECT_EQ(LOG_ROTATION_DAILY, 1);
    EXPECT_EQ(LOG_ROTATION_MONTHLY, 2);
}

// The whole part counts days and the fraction is the part of a day: 36 hours are 1.5. Negative
// values simply run backwards, so -0.25 is six hours before day zero, 18:00 on 29 December.
TEST(DateTimeTest, DayZeroIsThirtiethOfDecember1899) {
    const TLocalMilliseconds epoch{local_days{year{1899} / 12 / 30}};
    EXPECT_EQ(dateTimeFromLocalTime(epoch), 0.0);
    EXPECT_EQ(localTimeFromDateTime(0.0), epoch);
    EXPECT_EQ(dateTimeFromLocalTime(epoch + hours{36}), 1.5);
    EXPECT_EQ(localTimeFromDateTime(-0.25), epoch - hours{6});
}

TEST(DateTimeTest, KnownDateHasItsSerialNumber) {
    // 1 January 2000 is day 36526 of the scale.
    const TLocalMilliseconds newYear{local_days{year{2000} / 1 / 1}};
    EXPECT_EQ(dateTimeFromLocalTime(newYear), 36526.0);
    EXPECT_EQ(dateTimeFromLocalTime(newYear + hours{18}), 36526.75);
}

TEST(DateTimeTest, RoundTripIsExactToTheMillisecond) {
    const TLocalMilliseconds base{local_days{year{2024} / 5 / 14}};
    const TLocalMilliseconds time = base + hours{9} + minutes{5} + seconds{3} + milliseconds{123};
    // Most milliseconds have no exact value as a fraction of a day, so converting back has to
    // round. Cutting off could land one millisecond early.
    EXPECT_EQ(localTimeFromDateTime(dateTimeFromLocalTime(time)), time);
    // Steps of 997 ms cover the whole day with 86660 samples and ever different millisecond parts.
    // ASSERT stops at the first mismatch instead of reporting thousands.
    for (int ms = 0; ms < 86'400'000; ms += 997) {
        const TLocalMilliseconds t = base + milliseconds{ms};
        ASSERT_EQ(localTimeFromDateTime(dateTimeFromLocalTime(t)), t) << ms;
    }
}

TEST(LogItemTest, CreateStoresTheFourValues) {
    const TLogItem item("message\nsecond line", 812, 45426.37, LOG_LEVEL_INFO);
    EXPECT_EQ(item.getMsg(), "message\nsecond line");
    EXPECT_EQ(item.getThreadID(), 812U);
    EXPECT_EQ(item.getTimestamp(), 45426.37);
    EXPECT_EQ(item.getLevel(), LOG_LEVEL_INFO);
}

TEST(LogItemTest, PropertiesAreWritable) {
    TLogItem item("a", 1, 0.0, LOG_LEVEL_ALL);
    item.setMsg("b");
    // The largest 32-bit value, which has to come back without a change of sign or a cut.
    item.setThreadID(0xFFFFFFFFU);
    item.setTimestamp(2.5);
    item.setLevel(LOG_LEVEL_FATAL);
    EXPECT_EQ(item.getMsg(), "b");
    EXPECT_EQ(item.getThreadID(), 0xFFFFFFFFU);
    EXPECT_EQ(item.getTimestamp(), 2.5);
    EXPECT_EQ(item.getLevel(), LOG_LEVEL_FATAL);
}

TEST(LogItemTest, CloneEqualsItsSourceAndIsADistinctObject) {
    TLogItem item("text", 4711, 45426.123456, LOG_LEVEL_ERROR);
    const std::unique_ptr<TLogItem> copy = item.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &item);
    EXPECT_EQ(copy->getMsg(), item.getMsg());
    EXPECT_EQ(copy->getThreadID(), item.getThreadID());
    EXPECT_EQ(copy->getTimestamp(), item.getTimestamp());
    EXPECT_EQ(copy->getLevel(), item.getLevel());

    // Changing the source afterwards shows that the clone has its own text.
    item.setMsg("changed");
    EXPECT_EQ(copy->getMsg(), "text");
}

// An item kind that does not override clone.
class TTaggedLogItem : public TLogItem {
public:
    using TLogItem::TLogItem;
};

// clone builds a TLogItem whatever the object's real type is, so a derived kind that needs to
// survive cloning has to override it. typeid on the reference gives the type of the object, not
// the declared one.
TEST(LogItemTest, CloneOfADerivedItemIsAPlainLogItem) {
    const TTaggedLogItem item("x", 1, 1.0, LOG_LEVEL_WARN);
    const std::unique_ptr<TLogItem> copy = item.clone();
    const TLogItem& copied = *copy;
    EXPECT_EQ(typeid(copied), typeid(TLogItem));
    EXPECT_EQ(copied.getMsg(), "x");
}

TEST(LogItemTest, IsCloneable) {
    static_assert(std::is_base_of_v<ICloneable<TLogItem>, TLogItem>);
    // Copy construction is ruled out, so an item cannot be copied or sliced by accident, and a
    // duplicate has to be asked for with clone.
    static_assert(!std::is_copy_constructible_v<TLogItem>);
    const TLogItem item("x", 2, 3.0, LOG_LEVEL_DEBUG);
    const ICloneable<TLogItem>& cloneable = item;
    // The call goes through the interface. The temporary pointer owns the clone until the end of
    // the statement, long enough to read the thread ID.
    EXPECT_EQ(cloneable.clone()->getThreadID(), 2U);
}

}  // namespace
