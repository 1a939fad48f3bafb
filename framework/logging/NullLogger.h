#pragma once
// The logger that discards everything, and the helper by which every component
// replaces a missing logger with one.
//
// Thread safety: a TNullLogger may be shared by any number of threads; its only
// state, the level, is atomic. It never raises.

#include <atomic>
#include <exception>
#include <memory>
#include <string>

#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::System::Logging::NullLogger {

using Common::eLOG_LEVEL;
using Common::ILoggerInformation;
using Common::TLogItem;
using Common::TStackTraceLevels;
using Logging::ILogger;

// Accepts every operation and produces nothing. throwing answers its argument;
// setLevel stores the level that getLogLevel reports (initially LOG_LEVEL_WARN);
// flush and finalize do nothing visible; getLog answers an empty text.
template <typename TItem>
class TNullLogger final : public ILogger<TItem>, public ILoggerInformation {
public:
    using ILogger<TItem>::throwing;

    TNullLogger() = default;

    void log(const std::string&) override {}
    void trace(const std::string&) override {}
    void debug(const std::string&) override {}
    void info(const std::string&) override {}
    void warn(const std::string&) override {}
    void error(const std::string&) override {}
    void fatal(const std::string&) override {}

    void catching(const std::exception*) override {}
    void catching(const std::exception*, eLOG_LEVEL) override {}
    void catching(const std::exception*, eLOG_LEVEL, TStackTraceLevels) override {}

    const std::exception* throwing(const std::exception* e) override { return e; }
    const std::exception* throwing(const std::exception* e, eLOG_LEVEL) override { return e; }

    void log(const std::string&, eLOG_LEVEL) override {}
    void log(const std::exception*) override {}
    void log(const TItem&) override {}

    void logStackTrace(const std::string&) override {}
    void logStackTrace(const std::string&, eLOG_LEVEL) override {}
    void logStackTrace(const std::string&, eLOG_LEVEL, TStackTraceLevels) override {}
    void logAllStackTraces(const std::string&, eLOG_LEVEL) override {}

    void flush() override {}
    void setLevel(eLOG_LEVEL level) override { FLevel.store(level, std::memory_order_relaxed); }
    void finalize() override {}

    eLOG_LEVEL getLogLevel() const override { return FLevel.load(std::memory_order_relaxed); }
    std::string getLog() const override { return {}; }

private:
    std::atomic<eLOG_LEVEL> FLevel{Common::LOG_LEVEL_WARN};
};

// The logger a component keeps: logger itself, or a new null logger when it is
// empty. Constructors that take a logger pass it through this.
inline std::shared_ptr<ILogger<TLogItem>> orNullLogger(std::shared_ptr<ILogger<TLogItem>> logger) {
    if (logger) return logger;
    return std::make_shared<TNullLogger<TLogItem>>();
}

}  // namespace Quendo::System::Logging::NullLogger
