#include "framework/logging/Manager.h"

#include <utility>
#include <vector>

#include "framework/logging/Configuration.h"
#include "framework/logging/ContextLogger.h"
#include "framework/logging/ContextLoggerProxy.h"
#include "framework/logging/DebugOutputLogger.h"
#include "framework/logging/FileLogger.h"
#include "framework/logging/LogEntryFormat.h"
#include "framework/logging/LoggerContainer.h"
#include "framework/logging/NextLogFileStrategy.h"
#include "framework/logging/NullLogger.h"
#include "platform/Process.h"

namespace Quendo::Common::Logging::Manager {
namespace {

using Configuration::TLoggerConfiguration;
using Configuration::TLoggerConfigurationFiles;
using Interfaces::eLOGGER_APPENDER_TYPE;
using Quendo::System::Logging::Common::LOG_LEVEL_ALL;
using TLockGuard = System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

namespace RotatingFileLogger = Quendo::System::Logging::RotatingFileLogger;
namespace LogEntryFormat = Quendo::System::Logging::LogEntryFormat;

// Forwards the arguments to the constructor and answers the logger through its interface. The
// level is opened fully because the context's proxy has already filtered the item; a second,
// stricter filter here would drop items the configuration asks for.
template <typename TLogger, typename... Args>
TLoggerReference makeOutput(Args&&... args) {
    auto logger = std::make_shared<TLogger>(std::forward<Args>(args)...);
    logger->setLevel(LOG_LEVEL_ALL);
    return logger;
}

}  // namespace

TLogPipeline::TLogPipeline(std::string moduleFileName, TConfigurationReader configurationReader)
    : FModuleFileName(std::move(moduleFileName)),
      FConfigurationReader(std::move(configurationReader)),
      FNullLogger(makeOutput<System::Logging::NullLogger::TNullLogger<TLogItem>>()),
      FDebugOutputLogger(
          makeOutput<System::Logging::DebugOutputLogger::TDebugOutputLogger<TLogItem>>()),
      FFactoryTarget(std::make_shared<TFactoryTarget>(this)) {}

// The asynchronous logger can outlive the pipeline and still hold the factory. Taking the target's
// lock waits for a build in progress, and clearing the pointer makes later builds answer null
// instead of reaching a destroyed object.
TLogPipeline::~TLogPipeline() {
    TMutexGuard lock(FFactoryTarget->lock);
    FFactoryTarget->pipeline = nullptr;
}

TLoggerReference TLogPipeline::getLogger(const std::string& context) {
    TLoggerReference logger;
    if (FNamedLoggers.tryGet(context, logger)) return logger;
    // Taken before the creation lock: the control lock comes first.
    const TLoggerReference asyncLogger = getAsyncLogger();
    TLockGuard creation(FCreationLock);
    // Another thread may have added the same context between the first lookup and this lock.
    // Without the second lookup the two callers would get different loggers for one context.
    if (FNamedLoggers.tryGet(context, logger)) return logger;
    readConfigLocked();
    const auto contextConfiguration =
        getContextConfiguration(*FConfigurationState.configuration, context);
    auto proxy =
        std::make_shared<ContextLoggerProxy::TContextLoggerProxy<TLogItem>>(context, asyncLogger);
    // The level is set before the proxy enters the map, because lookups take no lock and could
    // otherwise use it with an unconfigured level.
    proxy->setLevel(contextConfiguration->getLogLevel());
    FNamedLoggers.add(context, proxy);
    return proxy;
}

void TLogPipeline::start() {
    std::lock_guard control(FControlLock);
    if (FShutdown) return;
    // Ensures FAsyncLogger is set before it is dereferenced below. It takes the control lock
    // again, which works because that mutex is recursive.
    getAsyncLogger();
    FAsyncLogger->start();
}

void TLogPipeline::shutdown() {
    std::lock_guard control(FControlLock);
    if (FShutdown) return;
    // Finalising the named loggers first turns their message operations off, so components still
    // holding them add no more messages while the queue is drained.
    for (const auto& logger : FNamedLoggers.valuesToArray()) logger->finalize();
    getAsyncLogger();  // created if need be, so getLogger keeps working afterwards
    FAsyncLogger->terminate();
    // The finalised proxies are dropped, so a later getLogger builds a new one instead of
    // answering a logger that ignores messages.
    FNamedLoggers.clear();
    {
        TMutexGuard files(FFileLoggersLock);
        // Releases only the map's references; a file logger lives on while an output still holds
        // it.
        FFileLoggers.clear();
    }
    // Set last because createContextLogger answers the null logger once this is true. Set before
    // terminate, it would lose queued items of contexts whose output is not built yet.
    FShutdown = true;
}

void TLogPipeline::flushWithin(std::uint32_t limit) {
    getAsyncLogger();
    FAsyncLogger->flushWithin(limit);
}

TLoggerReference TLogPipeline::getAsyncLogger() {
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the finished FAsyncLogger, which never changes afterwards and so can be read without
    // the lock.
    if (FPublishedAsyncLogger.load(std::memory_order_acquire) != nullptr) return FAsyncLogger;
    std::lock_guard control(FControlLock);
    if (FAsyncLogger) return FAsyncLogger;
    // The asynchronous logger may outlive the pipeline (components hold named
    // loggers); once the pipeline is gone, new contexts get no output.
    auto contextLogger = std::make_shared<ContextLogger::TContextLogger<TLogItem>>(
        [target = FFactoryTarget](const std::string& context) -> TLoggerReference {
            // Held for the whole build, not just the null check, so the pipeline cannot be
            // destroyed while createContextLogger runs.
            TMutexGuard lock(target->lock);
            if (target->pipeline == nullptr) return nullptr;
            return target->pipeline->createContextLogger(context);
        });
    contextLogger->setLevel(LOG_LEVEL_ALL);
    FAsyncLogger = std::make_shared<TAsyncLogger>(std::move(contextLogger));
    FAsyncLogger->setLevel(LOG_LEVEL_ALL);
    // Published only after the logger is complete and its level set; from here on callers skip the
    // control lock.
    FPublishedAsyncLogger.store(FAsyncLogger.get(), std::memory_order_release);
    return FAsyncLogger;
}

void TLogPipeline::readConfig() {
    TLockGuard creation(FCreationLock);
    readConfigLocked();
}

void TLogPipeline::readConfigLocked() {
    if (FConfigurationRead) return;
    // Set before the attempt, so a failed read is not repeated and the empty configuration stays
    // in force.
    FConfigurationRead = true;
    TFoundLoggerConfiguration found;
    try {
        if (FConfigurationReader) found = FConfigurationReader();
    } catch (...) {
        // A configuration that cannot be read means no log, never no program.
        found = {};
    }
    // The configuration is never null after this point, which lets callers dereference it
    // unchecked.
    FConfigurationState.configuration = found.configuration
                                            ? std::move(found.configuration)
                                            : std::make_shared<TLoggerConfiguration>();
    FConfigurationState.filePath = std::move(found.configurationFilePath);
}

TLogPipeline::TConfigurationState TLogPipeline::getConfigurationState() {
    TLockGuard creation(FCreationLock);
    readConfigLocked();
    // Answers a copy taken under the lock; its shared pointer keeps the configuration alive while
    // the caller works without the lock.
    return FConfigurationState;
}

std::string TLogPipeline::getConfigurationFilePath() {
    return getConfigurationState().filePath;
}

std::shared_ptr<const ILoggerContextConfiguration> TLogPipeline::getContextConfiguration(
    const ILoggerConfiguration& configuration, const std::string& context) {
    auto own = configuration.getContextConfiguration(context);
    // A context's own entry replaces the root entry as a whole: level and appenders are not
    // merged.
    if (own.isPresent()) return own.get();
    return configuration.getRootContextConfiguration();
}

TLoggerReference TLogPipeline::createContextLogger(const std::string& context) {
    if (FShutdown) return FNullLogger;
    const auto state = getConfigurationState();
    const auto contextConfiguration = getContextConfiguration(*state.configuration, context);
    std::vector<TLoggerReference> outputs;
    for (const auto& appender : contextConfiguration->getAppenders()) {
        auto output = createAppenderLogger(appender, context, state);
        // Needed for loggers that did not come from makeOutput, such as one supplied by the custom
        // source, which may arrive with a stricter level.
        output->setLevel(LOG_LEVEL_ALL);
        outputs.push_back(std::move(output));
    }
    if (outputs.empty()) return FNullLogger;
    if (outputs.size() == 1) return outputs.front();
    // An appender that cannot be resolved still counts as an output, through the null logger. One
    // file appender and one unknown name give two outputs, hence a container holding the file
    // logger and the null logger.
    return makeOutput<System::Logging::LoggerContainer::TLoggerContainer<TLogItem>>(outputs);
}

TLoggerReference TLogPipeline::createAppenderLogger(const std::string& appender,
                                                    const std::string& context,
                                                    const TConfigurationState& state) {
    const auto configured = state.configuration->getAppenderConfiguration(appender);
    if (!configured.isPresent()) return FNullLogger;
    const auto& configuration = *configured.get();
    switch (configuration.getAppenderType()) {
        case Interfaces::LOGGER_APPENDER_TYPE_DEBUG_OUTPUT:
            return FDebugOutputLogger;
        case Interfaces::LOGGER_APPENDER_TYPE_FILE: {
            const auto file = configuration.getFileAppenderConfiguration();
            if (!file.isPresent()) return FNullLogger;
            const std::string filePath = TLoggerConfigurationFiles::resolveFilePath(
                file.get()->getFilePath(), state.filePath);
            return filePath.empty() ? FNullLogger : getFileLogger(filePath);
        }
        case Interfaces::LOGGER_APPENDER_TYPE_PATH: {
            const auto path = configuration.getPathAppenderConfiguration();
            if (!path.isPresent()) return FNullLogger;
            const auto& pathConfiguration = *path.get();
            return makeOutput<RotatingFileLogger::TRotatingFileLogger<TLogItem>>(
                RotatingFileLogger::TDateLogRotationRequiredStrategy<TLogItem>::Create(
                    pathConfiguration.getLogRotation()),
                makeNextLogFileStrategy(context, pathConfiguration, FModuleFileName,
                                        state.filePath),
                LogEntryFormat::TDefaultLogEntryFormatStrategy<
                    TLogItem>::getDefaultFormatStrategy(),
                RotatingFileLogger::DEFAULT_BUFFER_SIZE,
                std::make_shared<RotatingFileLogger::TUTF8Encoding>());
        }
        case Interfaces::LOGGER_APPENDER_TYPE_CUSTOM:
            return getCustomLogger();
        case Interfaces::LOGGER_APPENDER_TYPE_NULL:
            break;
    }
    return FNullLogger;
}

TLoggerReference TLogPipeline::getFileLogger(const std::string& path) {
    TMutexGuard files(FFileLoggersLock);
    // The first request for a path inserts an empty pointer, filled on the next line. If
    // construction throws, the entry stays empty and the next request tries again.
    auto& logger = FFileLoggers[path];
    if (!logger) logger = makeOutput<System::Logging::Logging::TFileLogger<TLogItem>>(path);
    return logger;
}

TLoggerReference TLogPipeline::getCustomLogger() {
    TCustomLoggerSource source;
    {
        TMutexGuard lock(FCustomLoggerSourceLock);
        // Copied so that the source runs after this lock is released and may itself call
        // setCustomLoggerSource.
        source = FCustomLoggerSource;
    }
    TLoggerReference logger = source ? source() : nullptr;
    return logger ? logger : FNullLogger;
}

void TLogPipeline::setCustomLoggerSource(TCustomLoggerSource source) {
    TMutexGuard lock(FCustomLoggerSourceLock);
    FCustomLoggerSource = std::move(source);
}

TNextLogFileStrategy<TLogItem> TLogPipeline::getNextLogFileStrategy(
    const std::string& context, const IPathAppenderConfiguration& config) {
    return makeNextLogFileStrategy(context, config, FModuleFileName,
                                   getConfigurationState().filePath);
}

TLogPipeline& TLogManager::getPipeline() {
    // Constructed once, on the first call, even with several threads arriving together. The lambda
    // runs later, when the configuration is first needed.
    static TLogPipeline pipeline(Quendo::Platform::executablePath(), [] {
        return TLoggerConfigurationFiles::readConfiguration(Quendo::Platform::executablePath());
    });
    return pipeline;
}

}  // namespace Quendo::Common::Logging::Manager
