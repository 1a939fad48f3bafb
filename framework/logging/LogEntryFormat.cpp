/*
 * Turns a log item's fields into one line of text in a fixed layout that ignores the system locale
 * settings. formatEntry builds the line and takes its time part from formatEntryTimestamp, which
 * first asks isFourDigitYearDate whether the value can be shown as a calendar date. No state is
 * kept between calls.
 */
#include "framework/logging/LogEntryFormat.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace Quendo::System::Logging::LogEntryFormat {
namespace {

// 1 January 0001 and 1 January 10000 on the date-time scale: the four-digit years.
constexpr TDateTime FIRST_DATE = -693593.0;
constexpr TDateTime END_DATE = 2958466.0;

}  // namespace

bool isFourDigitYearDate(TDateTime timestamp) noexcept {
    // The end is exclusive: 2958465.5, noon on 31 December 9999, passes, while 2958466.0 does not.
    return std::isfinite(timestamp) && timestamp >= FIRST_DATE && timestamp < END_DATE;
}

std::string formatEntryTimestamp(TDateTime timestamp) {
    if (!isFourDigitYearDate(timestamp)) {
        char number[64];
        // Seventeen significant digits identify a double exactly, so the rejected value can be
        // recovered from the log.
        std::snprintf(number, sizeof number, "%.17g", timestamp);
        return number;
    }
    const auto time = Common::localTimeFromDateTime(timestamp);
    // floor rounds towards the past, so the time of day stays non-negative for days before 1970
    // too.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<std::chrono::milliseconds> clock{time - day};
    char text[64];
    int length = std::snprintf(text, sizeof text, "%u/%u/%04d", unsigned(date.month()),
                               unsigned(date.day()), int(date.year()));
    if (time != day) {
        // Appends at the end of the date: "5/14/2024" has 9 characters, so the time starts at text
        // + 9.
        length +=
            std::snprintf(text + length, sizeof text - std::size_t(length), " %02d:%02d:%02d,%03d",
                          int(clock.hours().count()), int(clock.minutes().count()),
                          int(clock.seconds().count()), int(clock.subseconds().count()));
    }
    return std::string(text, std::size_t(length));
}

std::string formatEntry(std::uint32_t processID, std::uint32_t mainThreadID, std::uint32_t threadID,
                        TDateTime timestamp, eLOG_LEVEL level, const std::string& msg) {
    std::string entry = "PID[" + std::to_string(processID) + "] TID[";
    entry += threadID == mainThreadID ? std::string("Main") : std::to_string(threadID);
    entry += "] ";
    entry += formatEntryTimestamp(timestamp);
    entry += " [";
    entry += Common::logLevelName(level);
    entry += "]: ";
    entry += msg;
    entry += "\r\n";
    return entry;
}

}  // namespace Quendo::System::Logging::LogEntryFormat
