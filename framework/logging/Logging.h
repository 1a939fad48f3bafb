#pragma once
// The logger interface through which every component writes diagnostics.
//
// Components receive an ILogger<TLogItem> (from the logger manager or from their
// creator) and hold it as std::shared_ptr<ILogger<TLogItem>>; a missing logger is
// replaced by a null logger (NullLogger.h, orNullLogger). The interface is generic
// over the item type; the program uses it only with TLogItem.
//
// Exceptions travel as `const std::exception*`: null means "no exception", which the
// operations accept and ignore. The framework's own exceptions derive from
// Quendo::System::Exception; any std::exception may be logged. The pointer is only
// read during the call and never kept.
//
// Thread safety: a logger reference may be used from several threads at once (the
// named loggers components hold are called from the GUI thread and from background
// tasks). Each implementation states how it is made safe; for the real loggers it
// is the asynchronous pipeline behind them. Logging operations do not raise in
// practice: outputs swallow their own errors.

#include <concepts>
#include <exception>
#include <string>

#include "framework/logging/Common.h"

namespace Quendo::System::Logging::Logging {

using Common::eLOG_LEVEL;
using Common::eSTACK_TRACE_LEVEL;
using Common::TStackTraceLevels;

// The 22 logging operations. "Message path" below: the step by which a logger turns
// a message and a level into one item (with the calling thread and the current local
// time) and hands it to its output, which applies the level filter. After finalize
// the message operations do nothing.
template <typename TItem>
class ILogger {
public:
    virtual ~ILogger() = default;

    // Message path with LOG_LEVEL_ALL: passes every level filter.
    virtual void log(const std::string& msg) = 0;
    virtual void trace(const std::string& msg) = 0;  // LOG_LEVEL_TRACE
    virtual void debug(const std::string& msg) = 0;  // LOG_LEVEL_DEBUG
    virtual void info(const std::string& msg) = 0;   // LOG_LEVEL_INFO
    virtual void warn(const std::string& msg) = 0;   // LOG_LEVEL_WARN
    virtual void error(const std::string& msg) = 0;  // LOG_LEVEL_ERROR
    virtual void fatal(const std::string& msg) = 0;  // LOG_LEVEL_FATAL

    // Same as catching(e, LOG_LEVEL_ERROR).
    virtual void catching(const std::exception* e) = 0;
    // Same as catching(e, level, {FRAME_WALK, RAW}).
    virtual void catching(const std::exception* e, eLOG_LEVEL level) = 0;
    // Nothing when e is null. Otherwise the exception's description followed by the
    // stack traces recorded for it, of the kinds selected, at level.
    virtual void catching(const std::exception* e, eLOG_LEVEL level,
                          TStackTraceLevels stackTraceLevels) = 0;

    // Same as throwing(e, LOG_LEVEL_DEBUG).
    virtual const std::exception* throwing(const std::exception* e) = 0;
    // When e is not null: "Throwing " + the exception's fully qualified type name
    // (with "." separators) + ": " + its message, at level. Always answers e
    // unchanged. To raise what was logged without slicing it, use the typed
    // throwing(const E&) below rather than `throw *logger->throwing(&e)`.
    virtual const std::exception* throwing(const std::exception* e, eLOG_LEVEL level) = 0;

    // Message path with level.
    virtual void log(const std::string& msg, eLOG_LEVEL level) = 0;
    // Same as catching(e).
    virtual void log(const std::exception* e) = 0;
    // Hands item directly to the logger's output: no finalization check, no copy; the
    // caller keeps ownership, the logger reads it only during the call (and keeps a
    // clone if it must retain it). This is how loggers pass items to each other; the
    // item's dynamic type is preserved.
    virtual void log(const TItem& item) = 0;

    // Same as logStackTrace(msg, LOG_LEVEL_DEBUG, {FRAME_WALK}).
    virtual void logStackTrace(const std::string& msg) = 0;
    // Same as logStackTrace(msg, level, {FRAME_WALK}).
    virtual void logStackTrace(const std::string& msg, eLOG_LEVEL level) = 0;
    // msg followed by the current thread's stack, of the kinds selected, at level.
    virtual void logStackTrace(const std::string& msg, eLOG_LEVEL level,
                               TStackTraceLevels stackTraceLevels) = 0;
    // msg followed by the stacks of all threads of the process, at level.
    virtual void logAllStackTraces(const std::string& msg, eLOG_LEVEL level) = 0;

    // Writes out whatever the logger buffers.
    virtual void flush() = 0;
    // The level the logger's own filter compares with.
    virtual void setLevel(eLOG_LEVEL level) = 0;
    // Flushes, runs the logger's own finalisation once and turns every later message
    // operation into a no-op; log(item), flush and setLevel still act. A second call
    // does nothing.
    virtual void finalize() = 0;

    // Typed form of throwing for the idiom "log, then raise what it answers":
    //     throw logger->throwing(EArgumentNilException("logger is nil"));
    // Logs through the virtual throwing(&e, level) and answers e itself, so the
    // exception is raised with its own type. Not a separate operation of the
    // interface: implementations override only the pointer forms (and re-export this
    // one with `using ILogger<TItem>::throwing;` where they are called directly).
    template <typename E>
    requires std::derived_from<E, std::exception>
    const E& throwing(const E& e, eLOG_LEVEL level = Common::LOG_LEVEL_DEBUG) {
        throwing(static_cast<const std::exception*>(&e), level);
        return e;
    }
};

}  // namespace Quendo::System::Logging::Logging
