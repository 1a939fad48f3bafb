#pragma once
// The base class of every real logger: implements all operations of ILogger on top
// of handleItem, handleFinalize, setLevel and flush.
//
// The message path turns a message and a level into one item with the calling
// thread and the current local time, hands it to handleItem and destroys it when
// handleItem returns (also when it raises). No level test happens here: each
// handleItem applies the level filter itself. Exceptions and stacks are turned into
// text by the logger's own stack-trace provider and formatter.
//
// Errors: the base raises nothing of its own; exceptions from handleItem, the
// provider or the formatter reach the caller of the logging operation.
//
// Thread safety: the base takes no lock. FFinalized and FLevel are atomics, so
// reading them from several threads is safe; serialising the output is the business
// of the pipeline behind a logger (the asynchronous logger). The provider and the
// formatter may be called from any thread.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/diagnostics/StackTraceCommon.h"
#include "framework/diagnostics/StackTraceFormatter.h"
#include "framework/diagnostics/StackTraceProvider.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::Logging::Logging {

namespace StackTraceTypes = Quendo::System::Lang::StackTrace::Common;

// The current local time as a log timestamp; 0 (30 December 1899, 00:00) when the
// clock or the time-zone conversion fails.
Common::TDateTime currentLocalTimestamp() noexcept;

// The fully qualified name of e's dynamic type with "." between its parts
// ("Quendo.System.EArgumentNilException").
std::string exceptionTypeName(const std::exception& e);

template <typename TItem>
class TLoggerBase : public ILogger<TItem> {
public:
    using ILogger<TItem>::throwing;

    ~TLoggerBase() override = default;
    TLoggerBase(const TLoggerBase&) = delete;
    TLoggerBase& operator=(const TLoggerBase&) = delete;

    void log(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_ALL); }
    void trace(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_TRACE); }
    void debug(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_DEBUG); }
    void info(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_INFO); }
    void warn(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_WARN); }
    void error(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_ERROR); }
    void fatal(const std::string& msg) override { logMessage(msg, Common::LOG_LEVEL_FATAL); }

    void catching(const std::exception* e) override { catching(e, Common::LOG_LEVEL_ERROR); }
    void catching(const std::exception* e, eLOG_LEVEL level) override {
        catching(e, level, {eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW});
    }
    void catching(const std::exception* e, eLOG_LEVEL level,
                  TStackTraceLevels stackTraceLevels) override {
        if (e == nullptr || isFinalized()) return;
        logMessage(FStackTraceFormatter->formatException(e, traceTypes(stackTraceLevels)), level);
    }

    const std::exception* throwing(const std::exception* e) override {
        return throwing(e, Common::LOG_LEVEL_DEBUG);
    }
    const std::exception* throwing(const std::exception* e, eLOG_LEVEL level) override {
        if (e != nullptr && !isFinalized()) {
            logMessage("Throwing " + exceptionTypeName(*e) + ": " + e->what(), level);
        }
        return e;
    }

    void log(const std::string& msg, eLOG_LEVEL level) override { logMessage(msg, level); }
    void log(const std::exception* e) override { catching(e); }
    void log(const TItem& item) override { handleItem(item); }

    // The frame walk begins with the caller of logStackTrace. Each form takes the
    // address it returns to, which the caller's frame holds, so no count of this
    // logger's own frames is needed (inlining changes it).
    [[gnu::noinline]] void logStackTrace(const std::string& msg) override {
        logStackTraceFrom(__builtin_return_address(0), msg, Common::LOG_LEVEL_DEBUG,
                          {eSTACK_TRACE_LEVEL::FRAME_WALK});
    }
    [[gnu::noinline]] void logStackTrace(const std::string& msg, eLOG_LEVEL level) override {
        logStackTraceFrom(__builtin_return_address(0), msg, level,
                          {eSTACK_TRACE_LEVEL::FRAME_WALK});
    }
    [[gnu::noinline]] void logStackTrace(const std::string& msg, eLOG_LEVEL level,
                                         TStackTraceLevels stackTraceLevels) override {
        logStackTraceFrom(__builtin_return_address(0), msg, level, stackTraceLevels);
    }

    void logAllStackTraces(const std::string& msg, eLOG_LEVEL level) override {
        if (isFinalized()) return;
        std::string text = msg + "\r\n";
        const auto threads = FStackTraceProvider->getAllStackTraces();
        if (threads.empty()) text += "\tFailed to acquire stack traces";
        for (std::size_t i = 0; i < threads.size(); ++i) {
            if (i > 0) text += "\r\n";
            const auto& thread = threads[i];
            const std::string header = "\t[Thread " + std::to_string(thread->getThreadID()) +
                                       (thread->isMainThread() ? " (main thread)" : "") + "]";
            text += FStackTraceFormatter->formatStackTrace(header, {}, thread->getStackTrace());
        }
        logMessage(text, level);
    }

    void setLevel(eLOG_LEVEL level) override { FLevel.store(level, std::memory_order_relaxed); }

    // Only the first call finalizes, also when several threads call at once.
    void finalize() override {
        if (FFinalizing.exchange(true, std::memory_order_acq_rel)) return;
        this->flush();
        handleFinalize();
        FFinalized.store(true, std::memory_order_release);
    }

protected:
    // A logger with its own stack-trace provider and formatter.
    TLoggerBase()
        : TLoggerBase(
              Quendo::System::Lang::StackTrace::StackTraceProvider::TStackTraceProvider::Create()) {
    }
    // A logger over the given provider, with a formatter over it (tests give fakes).
    explicit TLoggerBase(std::shared_ptr<StackTraceTypes::IStackTraceProvider> provider)
        : FStackTraceProvider(provider),
          FStackTraceFormatter(
              std::make_shared<Quendo::System::Lang::StackTrace::StackTraceFormatter::
                                   TDefaultStackTraceFormatter>(std::move(provider))) {}

    // The logger's item sink; applies the level filter first. item is read only
    // during the call; an output that keeps it keeps a clone.
    virtual void handleItem(const TItem& item) = 0;
    // Run once by finalize, after flush.
    virtual void handleFinalize() = 0;

    eLOG_LEVEL getLevel() const noexcept { return FLevel.load(std::memory_order_relaxed); }
    bool isFinalized() const noexcept { return FFinalized.load(std::memory_order_acquire); }

private:
    static StackTraceTypes::TStackTraceTypes traceTypes(TStackTraceLevels levels) noexcept {
        return StackTraceTypes::TStackTraceTypes::fromBits(levels.getBits());
    }

    // logStackTrace with the address in its caller that it returns to: the frame walk
    // drops the frames before the one at that address (the provider's walk starts
    // inside this logger). A walk without that frame is logged whole.
    void logStackTraceFrom(const void* returnAddress, const std::string& msg, eLOG_LEVEL level,
                           TStackTraceLevels stackTraceLevels) {
        if (isFinalized()) return;
        StackTraceTypes::TStackFrames frameWalk;
        StackTraceTypes::TStackFrames raw;
        if (stackTraceLevels.contains(eSTACK_TRACE_LEVEL::FRAME_WALK)) {
            frameWalk = FStackTraceProvider->getCurrentStackTrace(
                0, StackTraceTypes::eSTACK_TRACE::FRAME_WALK);
            const auto caller = std::find_if(frameWalk.begin(), frameWalk.end(),
                                             [returnAddress](const auto& frame) {
                                                 return frame->getCodeAddress() == returnAddress;
                                             });
            if (caller != frameWalk.end()) frameWalk.erase(frameWalk.begin(), caller);
        }
        if (stackTraceLevels.contains(eSTACK_TRACE_LEVEL::RAW)) {
            raw = FStackTraceProvider->getCurrentStackTrace(0, StackTraceTypes::eSTACK_TRACE::RAW);
        }
        logMessage(FStackTraceFormatter->formatStackTrace(msg, frameWalk, raw), level);
    }

    void logMessage(const std::string& msg, eLOG_LEVEL level) {
        if (isFinalized()) return;
        const TItem item(msg, Quendo::Platform::currentThreadId(), currentLocalTimestamp(), level);
        handleItem(item);
    }

    std::shared_ptr<StackTraceTypes::IStackTraceProvider> FStackTraceProvider;
    std::shared_ptr<StackTraceTypes::IStackTraceFormatter> FStackTraceFormatter;
    std::atomic<bool> FFinalizing{false};
    std::atomic<bool> FFinalized{false};
    std::atomic<eLOG_LEVEL> FLevel{Common::LOG_LEVEL_WARN};
};

}  // namespace Quendo::System::Logging::Logging
