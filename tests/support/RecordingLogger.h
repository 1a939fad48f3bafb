/*
 * Records log calls in memory so that a test can read them back. The message overloads, and those
 * that catch an exception, end in add, which appends level and text under the lock and then calls
 * the listener, if one is set. entries returns a copy taken under the same lock, and messages
 * filters such a copy, so readers can work while other threads go on logging.
 */
#pragma once
// A logger for tests that keeps every message with its level, whatever level it is
// set to; the level only tells callers that ask (ILoggerInformation) what it takes.
// Thread-safe.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::Testing {

using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Common::TStackTraceLevels;
namespace LoggingCommon = Quendo::System::Logging::Common;

class TRecordingLogger final : public Quendo::System::Logging::Logging::ILogger<TLogItem>,
                               public LoggingCommon::ILoggerInformation {
public:
    using Entry = std::pair<eLOG_LEVEL, std::string>;

    std::vector<Entry> entries() const {
        std::lock_guard lock(FLock);
        return FEntries;
    }
    // The messages of one level, in order.
    std::vector<std::string> messages(eLOG_LEVEL level) const {
        std::vector<std::string> result;
        // Works on the copy from entries() and takes no lock itself; FLock is not recursive, so
        // holding it around this call would deadlock.
        for (const auto& [l, m] : entries()) {
            if (l == level) result.push_back(m);
        }
        return result;
    }

    // A message without a level is kept under LOG_LEVEL_ALL, which messages() matches like any
    // other level: asking for LOG_LEVEL_INFO does not return it.
    void log(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_ALL, msg); }
    void trace(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_TRACE, msg); }
    void debug(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_DEBUG, msg); }
    void info(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_INFO, msg); }
    void warn(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_WARN, msg); }
    void error(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_ERROR, msg); }
    void fatal(const std::string& msg) override { add(LoggingCommon::LOG_LEVEL_FATAL, msg); }
    void catching(const std::exception* e) override { catching(e, LoggingCommon::LOG_LEVEL_ERROR); }
    void catching(const std::exception* e, eLOG_LEVEL level) override {
        // A null exception leaves no entry.
        if (e != nullptr) add(level, e->what());
    }
    void catching(const std::exception* e, eLOG_LEVEL level, TStackTraceLevels) override {
        catching(e, level);
    }
    // Hands the exception back and records nothing, unlike catching, so an exception that is
    // passed through here and caught later appears once.
    const std::exception* throwing(const std::exception* e) override { return e; }
    const std::exception* throwing(const std::exception* e, eLOG_LEVEL) override { return e; }
    void log(const std::string& msg, eLOG_LEVEL level) override { add(level, msg); }
    void log(const std::exception* e) override { catching(e); }
    void log(const TLogItem& item) override { add(item.getLevel(), item.getMsg()); }
    void logStackTrace(const std::string& msg) override {
        add(LoggingCommon::LOG_LEVEL_DEBUG, msg);
    }
    void logStackTrace(const std::string& msg, eLOG_LEVEL level) override { add(level, msg); }
    void logStackTrace(const std::string& msg, eLOG_LEVEL level, TStackTraceLevels) override {
        add(level, msg);
    }
    void logAllStackTraces(const std::string& msg, eLOG_LEVEL level) override { add(level, msg); }
    void flush() override {}
    // Called with every message after it is kept, on the logging thread.
    void setListener(std::function<void(eLOG_LEVEL, const std::string&)> listener) {
        // Not guarded by FLock, and add reads it without the lock too, so set the listener before
        // other threads start to log.
        FListener = std::move(listener);
    }
    // Only stored for getLogLevel; add does not consult it, so raising the level drops no message.
    void setLevel(eLOG_LEVEL level) override { FLevel = level; }
    eLOG_LEVEL getLogLevel() const override { return FLevel; }
    std::string getLog() const override { return {}; }
    void finalize() override {}

private:
    void add(eLOG_LEVEL level, const std::string& msg) {
        {
            std::lock_guard lock(FLock);
            FEntries.emplace_back(level, msg);
        }
        // Called after the lock is released, so a listener may call entries() or messages() and
        // finds the new message there. With several logging threads, listener calls may come in
        // another order than the entries.
        if (FListener) FListener(level, msg);
    }
    mutable std::mutex FLock;
    std::vector<Entry> FEntries;
    std::atomic<eLOG_LEVEL> FLevel{LoggingCommon::LOG_LEVEL_ALL};
    std::function<void(eLOG_LEVEL, const std::string&)> FListener;
};

}  // namespace Quendo::Testing
