/*
 * Works out whether a log item opens a new daily or monthly file. The state lives with the caller,
 * who must pass the same init and periodStart for each item. The first call anchors periodStart at
 * a local midnight; later calls measure from it and move it only when they answer true.
 */
#include "framework/logging/RotatingFileLogger.h"

#include <chrono>

namespace Quendo::System::Logging::RotatingFileLogger {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds DAY{86'400'000};
// A month as the rotation measures it: 30.4375 days.
constexpr milliseconds MONTH{2'629'800'000};

Common::TLocalMilliseconds startOfDay(Common::TLocalMilliseconds time) noexcept {
    return std::chrono::floor<std::chrono::days>(time);
}

Common::TLocalMilliseconds startOfMonth(Common::TLocalMilliseconds time) noexcept {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    return std::chrono::local_days{date.year() / date.month() / 1};
}

Common::TLocalMilliseconds periodStartOf(eLOG_ROTATION rotationType,
                                         Common::TLocalMilliseconds time) noexcept {
    return rotationType == Common::LOG_ROTATION_MONTHLY ? startOfMonth(time) : startOfDay(time);
}

}  // namespace

bool decideDateRotation(eLOG_ROTATION rotationType, TDateTime timestamp, bool& init,
                        TDateTime& periodStart) noexcept {
    const bool valid = LogEntryFormat::isFourDigitYearDate(timestamp);
    if (!init) {
        init = true;
        // An invalid first timestamp still answers true but leaves periodStart as the caller set
        // it.
        if (valid && (rotationType == Common::LOG_ROTATION_DAILY ||
                      rotationType == Common::LOG_ROTATION_MONTHLY)) {
            periodStart = Common::dateTimeFromLocalTime(
                periodStartOf(rotationType, Common::localTimeFromDateTime(timestamp)));
        }
        return true;
    }
    if (!valid || !LogEntryFormat::isFourDigitYearDate(periodStart) || timestamp < periodStart)
        return false;
    const auto time = Common::localTimeFromDateTime(timestamp);
    const auto start = Common::localTimeFromDateTime(periodStart);
    switch (rotationType) {
        case Common::LOG_ROTATION_DAILY:
            // From midnight on the 5th, 23:59 that day is too early and 00:00 on the 6th rotates.
            if (time - start < DAY) return false;
            break;
        // From 1 February in a 28-day year, rotation waits until 3 March 10:30, which is 30.4375
        // days later.
        case Common::LOG_ROTATION_MONTHLY:
            // The month of 30.4375 days alone would start a new file for every item in
            // the last hours of a 31-day month (the period start stays the 1st).
            if (time - start < MONTH || startOfMonth(time) <= start) return false;
            break;
        default:
            return false;
    }
    // Anchoring to the item's own period, not one step on, lets a gap of several days cause a
    // single rotation.
    periodStart = Common::dateTimeFromLocalTime(periodStartOf(rotationType, time));
    return true;
}

}  // namespace Quendo::System::Logging::RotatingFileLogger
