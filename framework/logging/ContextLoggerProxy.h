#pragma once
// The named logger that components hold: filters at the level configured for its
// context, wraps each passing item with the context name and forwards it to the
// shared logger behind (the asynchronous logger of the pipeline).
//
// Finalising a proxy finalises the shared logger as well, so every named logger
// stops once any of them is finalised; the pipeline does this only when it shuts
// down.
//
// Errors: an empty logger pointer raises EArgumentNilException "logger is nil";
// exceptions of the shared logger reach the caller.
//
// Thread safety: the proxy keeps no mutable state beyond the base's atomics; the
// shared logger behind it must accept calls from any thread.

#include <memory>
#include <string>
#include <utility>

#include "framework/lang/Exceptions.h"
#include "framework/logging/Common.h"
#include "framework/logging/ContextLogger.h"
#include "framework/logging/LoggerBase.h"
#include "framework/logging/Logging.h"

namespace Quendo::Common::Logging::ContextLoggerProxy {

using ContextLogger::TContextLogItem;
using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::ILoggerInformation;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::System::Logging::Logging::TLoggerBase;

template <typename TItem>
class TContextLoggerProxy final : public TLoggerBase<TItem>, public ILoggerInformation {
public:
    using ILogger<TItem>::throwing;

    TContextLoggerProxy(std::string context, std::shared_ptr<ILogger<TItem>> logger)
        : FContext(std::move(context)), FLogger(requireLogger(std::move(logger))) {}

    void flush() override { FLogger->flush(); }

    const std::string& getContext() const noexcept { return FContext; }
    eLOG_LEVEL getLogLevel() const override { return this->getLevel(); }
    // The shared logger's log where it keeps one.
    std::string getLog() const override {
        const auto* information = dynamic_cast<const ILoggerInformation*>(FLogger.get());
        return information != nullptr ? information->getLog() : std::string();
    }

protected:
    void handleItem(const TItem& item) override {
        if (!System::Logging::Common::passesLevelFilter(item.getLevel(), this->getLevel())) return;
        const TContextLogItem wrapped(FContext, &item);
        FLogger->log(wrapped);
    }

    void handleFinalize() override { FLogger->finalize(); }

private:
    static std::shared_ptr<ILogger<TItem>> requireLogger(std::shared_ptr<ILogger<TItem>> logger) {
        if (!logger) throw System::EArgumentNilException("logger is nil");
        return logger;
    }

    const std::string FContext;
    const std::shared_ptr<ILogger<TItem>> FLogger;
};

}  // namespace Quendo::Common::Logging::ContextLoggerProxy
