#pragma once
// The text form of a log entry, as every file output writes it:
//     PID[4711] TID[Main] 5/14/2024 09:05:03,123 [LOG_LEVEL_INFO]: message\r\n
// The thread shows as "Main" for the program's main thread, else as its number. The
// timestamp is the item's local time with the en-US short date (month/day/year
// without leading zeros) and the time to the millisecond; a timestamp at exactly
// midnight shows the date alone. The message is inserted unchanged (several lines
// stay several lines); only the entry's end gets CR LF.
//
// Errors: formatting raises nothing but std::bad_alloc. A timestamp outside the
// years 1 to 9999 (or not a number) is written as the plain number instead of a date.
//
// Thread safety: a format is immutable after construction and may be used from any
// thread. The process-wide default instance is built once under the static loader
// lock and only read afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/lang/Monads.h"
#include "framework/logging/Common.h"
#include "framework/threading/StaticLoaderLock.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::Logging::LogEntryFormat {

using Common::eLOG_LEVEL;
using Common::TDateTime;

// Turns an item into the complete entry text, line end included.
template <typename TItem>
using TLogEntryFormatStrategy = std::function<std::string(const TItem&)>;

// Whether timestamp is a date of the years 1 to 9999, the dates that entries, file
// names and rotation periods are computed for.
bool isFourDigitYearDate(TDateTime timestamp) noexcept;

// The timestamp part of an entry ("5/14/2024 09:05:03,123", "5/14/2024" at midnight).
std::string formatEntryTimestamp(TDateTime timestamp);

// The whole entry. threadID equal to mainThreadID shows as "Main".
std::string formatEntry(std::uint32_t processID, std::uint32_t mainThreadID, std::uint32_t threadID,
                        TDateTime timestamp, eLOG_LEVEL level, const std::string& msg);

template <typename TItem>
class TDefaultLogEntryFormatStrategy {
public:
    // Takes the process and main-thread numbers once; they do not change while the
    // process runs.
    TDefaultLogEntryFormatStrategy()
        : FLocalProcessID(Quendo::Platform::currentProcessId()),
          FMainThreadID(Quendo::Platform::mainThreadId()) {}

    std::string Invoke(const TItem& item) const {
        return formatEntry(FLocalProcessID, FMainThreadID, item.getThreadID(), item.getTimestamp(),
                           item.getLevel(), item.getMsg());
    }
    std::string operator()(const TItem& item) const { return Invoke(item); }

    // The level's identifier ("LOG_LEVEL_INFO"); empty for a byte outside the scale.
    static std::string getLogLevelString(eLOG_LEVEL level) {
        return std::string(Common::logLevelName(level));
    }

    // The process-wide instance, built on first use; null only when it cannot be
    // built.
    static std::shared_ptr<const TDefaultLogEntryFormatStrategy> getDefaultFormat() {
        using Quendo::System::Lang::Synchronization::StaticLoaderLock::TStaticLoaderLock;
        const auto format = TStaticLoaderLock::getOrBuild(defaultSlot(), [] {
            return std::shared_ptr<const TDefaultLogEntryFormatStrategy>(
                std::make_shared<TDefaultLogEntryFormatStrategy>());
        });
        return format.isPresent() ? format.get() : nullptr;
    }

    // The default format as a strategy: the process-wide instance, or a new one
    // when that cannot be had, so the answer is never empty.
    static TLogEntryFormatStrategy<TItem> getDefaultFormatStrategy() {
        auto format = getDefaultFormat();
        if (!format) format = std::make_shared<const TDefaultLogEntryFormatStrategy>();
        return [format](const TItem& item) { return format->Invoke(item); };
    }

    // strategy itself, or the default format when it is empty.
    static TLogEntryFormatStrategy<TItem> orDefault(TLogEntryFormatStrategy<TItem> strategy) {
        return strategy ? std::move(strategy) : getDefaultFormatStrategy();
    }

private:
    using TSlot = Quendo::System::Lang::Synchronization::StaticLoaderLock::TStaticSlot<
        std::shared_ptr<const TDefaultLogEntryFormatStrategy>>;
    static TSlot& defaultSlot() {
        static TSlot slot;
        return slot;
    }

    std::uint32_t FLocalProcessID;
    std::uint32_t FMainThreadID;
};

}  // namespace Quendo::System::Logging::LogEntryFormat
