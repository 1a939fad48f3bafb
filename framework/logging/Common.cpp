/*
 * Converts between local clock time and day-count timestamps, and builds the log items that carry
 * them. Both item constructors end in the one taking shared text, and cloning goes through it too.
 */
#include "framework/logging/Common.h"

#include <cmath>

namespace Quendo::System::Logging::Common {
namespace {

using std::chrono::milliseconds;

constexpr double MILLISECONDS_PER_DAY = 86'400'000.0;

// Day 0 of the date-time scale.
constexpr std::chrono::local_days DATE_TIME_EPOCH{std::chrono::year{1899} / 12 / 30};

}  // namespace

TDateTime dateTimeFromLocalTime(TLocalMilliseconds time) noexcept {
    const milliseconds sinceEpoch = time - DATE_TIME_EPOCH;
    return static_cast<double>(sinceEpoch.count()) / MILLISECONDS_PER_DAY;
}

TLocalMilliseconds localTimeFromDateTime(TDateTime value) noexcept {
    // Rounding absorbs the error that dividing by the day length leaves in the fraction;
    // truncating could lose a millisecond. For example, 0.25 gives 21,600,000 ms, which is 06:00.
    return DATE_TIME_EPOCH + milliseconds{std::llround(value * MILLISECONDS_PER_DAY)};
}

TLogItem::TLogItem(std::string msg, std::uint32_t threadID, TDateTime timestamp, eLOG_LEVEL level)
    : TLogItem(std::make_shared<const std::string>(std::move(msg)), threadID, timestamp, level) {}

TLogItem::TLogItem(TMessage msg, std::uint32_t threadID, TDateTime timestamp, eLOG_LEVEL level)
    : FThreadID(threadID),
      FMsg(msg ? std::move(msg) : std::make_shared<const std::string>()),
      FLevel(level),
      FTimestamp(timestamp) {}

std::unique_ptr<TLogItem> TLogItem::clone() const {
    return std::make_unique<TLogItem>(FMsg, FThreadID, FTimestamp, FLevel);
}

}  // namespace Quendo::System::Logging::Common
