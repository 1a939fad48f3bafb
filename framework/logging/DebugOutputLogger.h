#pragma once
// The debug-output logger: the output for an attached debugger's message window.
// This system has no such window, so every item it receives is discarded; it takes
// a format like the other outputs, and has nothing to apply it to.
//
// Never raises. Thread safety: stateless apart from the level, safe from any thread.

#include "framework/logging/LogEntryFormat.h"
#include "framework/logging/LoggerBase.h"

namespace Quendo::System::Logging::DebugOutputLogger {

template <typename TItem>
class TDebugOutputLogger : public Logging::TLoggerBase<TItem> {
public:
    TDebugOutputLogger() = default;
    explicit TDebugOutputLogger(const LogEntryFormat::TLogEntryFormatStrategy<TItem>&) {}

    void flush() override {}

protected:
    void handleItem(const TItem&) override {}
    void handleFinalize() override {}
};

}  // namespace Quendo::System::Logging::DebugOutputLogger
