#pragma once
// Levels, log items and the small types every logger shares.
//
// - eLOG_LEVEL: the level scale; its ordinal is the value compared everywhere.
// - passesLevelFilter: the one rule by which every output decides whether an item
//   reaches it.
// - TLogItem: one log event as it travels through the logging pipeline.
// - ILoggerInformation: level and written log of loggers that keep them.
//
// Thread safety: the enumerations, the set type and the free functions are plain
// values and pure functions, safe everywhere. A TLogItem is not shared between
// threads: whoever creates one owns it; a logger that hands an item to another
// thread hands over a clone.

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Quendo::System::Logging::Common {

// The level scale, one byte. The ordinal is the value used in every comparison and
// in configuration files. Members carry the LOG_LEVEL_ prefix, so the enumeration
// is unscoped: `LOG_LEVEL_WARN` and `eLOG_LEVEL::LOG_LEVEL_WARN` both name a member.
enum eLOG_LEVEL : std::uint8_t {
    LOG_LEVEL_ALL = 0,  // level of log(msg); passes every filter
    LOG_LEVEL_TRACE = 1,
    LOG_LEVEL_DEBUG = 2,  // default of throwing and logStackTrace
    LOG_LEVEL_INFO = 3,
    LOG_LEVEL_WARN = 4,   // initial level of every logger
    LOG_LEVEL_ERROR = 5,  // default of catching
    LOG_LEVEL_FATAL = 6,
    LOG_LEVEL_OFF = 7,
};

// The members' identifiers in ordinal order, as log entries print them.
inline constexpr std::array<std::string_view, 8> LOG_LEVEL_NAMES = {
    "LOG_LEVEL_ALL",  "LOG_LEVEL_TRACE", "LOG_LEVEL_DEBUG", "LOG_LEVEL_INFO",
    "LOG_LEVEL_WARN", "LOG_LEVEL_ERROR", "LOG_LEVEL_FATAL", "LOG_LEVEL_OFF",
};

// The level's identifier ("LOG_LEVEL_INFO"); an empty text for a byte that is no
// member of the scale.
constexpr std::string_view logLevelName(eLOG_LEVEL level) noexcept {
    return level < LOG_LEVEL_NAMES.size() ? LOG_LEVEL_NAMES[level] : std::string_view();
}

// The level filter that every output applies to an item it receives: the item
// passes when its level is LOG_LEVEL_ALL or not below the logger's level. So a
// logger at LOG_LEVEL_OFF still passes LOG_LEVEL_ALL items and drops FATAL ones.
constexpr bool passesLevelFilter(eLOG_LEVEL itemLevel, eLOG_LEVEL loggerLevel) noexcept {
    return itemLevel == LOG_LEVEL_ALL || itemLevel >= loggerLevel;
}

// Which stack traces an operation asks for: the one obtained by walking the stack
// frames, and the raw scan of the stack. The members have no common prefix, so the
// enumeration is scoped.
enum class eSTACK_TRACE_LEVEL : std::uint8_t {
    FRAME_WALK = 0,
    RAW = 1,
};

// A set of eSTACK_TRACE_LEVEL stored as a bit set: bit 0 FRAME_WALK, bit 1 RAW. The
// stack-trace provider receives the same bits unchanged.
class TStackTraceLevels {
public:
    constexpr TStackTraceLevels() noexcept = default;
    constexpr TStackTraceLevels(std::initializer_list<eSTACK_TRACE_LEVEL> levels) noexcept {
        for (const auto level : levels) include(level);
    }
    // The set whose members are the given bits; bits above bit 1 are dropped.
    static constexpr TStackTraceLevels fromBits(std::uint8_t bits) noexcept {
        TStackTraceLevels result;
        result.FBits = static_cast<std::uint8_t>(bits & ALL_BITS);
        return result;
    }

    constexpr std::uint8_t getBits() const noexcept { return FBits; }
    constexpr bool isEmpty() const noexcept { return FBits == 0; }
    constexpr bool contains(eSTACK_TRACE_LEVEL level) const noexcept {
        return (FBits & bit(level)) != 0;
    }
    constexpr TStackTraceLevels& include(eSTACK_TRACE_LEVEL level) noexcept {
        FBits = static_cast<std::uint8_t>(FBits | bit(level));
        return *this;
    }
    constexpr TStackTraceLevels& exclude(eSTACK_TRACE_LEVEL level) noexcept {
        FBits = static_cast<std::uint8_t>(FBits & ~bit(level));
        return *this;
    }

    constexpr bool operator==(const TStackTraceLevels&) const noexcept = default;

private:
    static constexpr std::uint8_t ALL_BITS = 0x03;
    static constexpr std::uint8_t bit(eSTACK_TRACE_LEVEL level) noexcept {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(level));
    }

    std::uint8_t FBits = 0;
};

// Rotation kinds of file outputs (none, a new file every day, every month).
enum eLOG_ROTATION : std::uint8_t {
    LOG_ROTATION_NONE = 0,
    LOG_ROTATION_DAILY = 1,
    LOG_ROTATION_MONTHLY = 2,
};

// A date and time as a number of days since 30 December 1899 00:00; the fraction is
// the time of day. Log items carry local time with millisecond resolution.
using TDateTime = double;

// Local time in whole milliseconds, as the log timestamps are taken.
using TLocalMilliseconds = std::chrono::local_time<std::chrono::milliseconds>;

// The date-time value of a local time. Exact to the millisecond in both directions:
// localTimeFromDateTime(dateTimeFromLocalTime(t)) == t.
TDateTime dateTimeFromLocalTime(TLocalMilliseconds time) noexcept;

// The local time of a date-time value, rounded to the nearest millisecond. Values
// before 30 December 1899 are read on the same continuous scale (-0.25 is 29 December
// 1899, 18:00).
TLocalMilliseconds localTimeFromDateTime(TDateTime value) noexcept;

// An object that makes copies of itself: clone answers a new, independent object
// that the caller owns.
template <typename T>
class ICloneable {
public:
    virtual ~ICloneable() = default;
    [[nodiscard]] virtual std::unique_ptr<T> clone() const = 0;
};

// One log event. Plain owned object: whoever creates an item owns and frees it. A
// logger that receives an item reads it only during the call; one that keeps it
// beyond the call keeps a clone. Copies are made only through clone, which keeps
// the rule below explicit and prevents slicing of derived items.
//
// The message text is immutable and shared between an item and its clones (setMsg
// gives the item a new text), so the clones and wrappers an item gets on its way
// through the pipeline do not copy the text again.
class TLogItem : public ICloneable<TLogItem> {
public:
    using TMessage = std::shared_ptr<const std::string>;

    TLogItem(std::string msg, std::uint32_t threadID, TDateTime timestamp, eLOG_LEVEL level);
    // An item over a message text that is already shared; a null msg is an empty text.
    TLogItem(TMessage msg, std::uint32_t threadID, TDateTime timestamp, eLOG_LEVEL level);
    ~TLogItem() override = default;
    TLogItem(const TLogItem&) = delete;
    TLogItem& operator=(const TLogItem&) = delete;

    // A new plain TLogItem with the same four values, never an instance of a derived
    // class (derived items that must keep their kind override clone).
    [[nodiscard]] std::unique_ptr<TLogItem> clone() const override;

    // Operating-system identifier of the thread that produced the event.
    std::uint32_t getThreadID() const noexcept { return FThreadID; }
    void setThreadID(std::uint32_t threadID) noexcept { FThreadID = threadID; }
    // The complete message text, possibly several lines (stack traces).
    const std::string& getMsg() const noexcept { return *FMsg; }
    void setMsg(std::string msg) { FMsg = std::make_shared<const std::string>(std::move(msg)); }
    // The shared text, for items made from this one.
    const TMessage& getSharedMsg() const noexcept { return FMsg; }
    eLOG_LEVEL getLevel() const noexcept { return FLevel; }
    void setLevel(eLOG_LEVEL level) noexcept { FLevel = level; }
    // Local time of the event.
    TDateTime getTimestamp() const noexcept { return FTimestamp; }
    void setTimestamp(TDateTime timestamp) noexcept { FTimestamp = timestamp; }

private:
    std::uint32_t FThreadID;
    TMessage FMsg;  // never null
    eLOG_LEVEL FLevel;
    TDateTime FTimestamp;
};

// What some loggers tell about themselves. Implemented by the null logger, the file
// logger, the container, the context-logger proxy and the asynchronous logger;
// each says whether its operations may run concurrently with its logging.
class ILoggerInformation {
public:
    virtual ~ILoggerInformation() = default;
    // The logger's current level.
    virtual eLOG_LEVEL getLogLevel() const = 0;
    // The whole log this logger has written so far as one text, or an empty text
    // where the logger keeps none.
    virtual std::string getLog() const = 0;
};

}  // namespace Quendo::System::Logging::Common
