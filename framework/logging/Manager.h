#pragma once
// Where components get their loggers: one logging pipeline per process.
//
//   named logger (TContextLoggerProxy, filters at its context's level)
//     -> the shared TAsynchronousLogger (queue, one low-priority worker)
//     -> the shared TContextLogger (routes by context name)
//     -> the context's output logger, built on its first item from the configured
//        appenders: null, debug output, a file logger shared by every context that
//        names the same file, a rotating file logger of its own, or a container of
//        several of these.
//
// TLogPipeline is that pipeline as an object (tests build their own);
// TLogManager offers the process's pipeline through class operations. The program
// calls TLogManager::start first thing, TLogManager::getLogger wherever it needs a
// logger, and TLogManager::shutdown last; after shutdown nothing queued is lost,
// items of contexts that already had an output are written on the caller's thread,
// and new contexts write nowhere.
//
// The configuration is read once, when the first named logger is requested
// (TLoggerConfigurationFiles); without a configuration file nothing is written.
//
// Errors: configuration problems never fail getLogger, also not after shutdown. An
// exception while building a context's output reaches the deliverer (the worker
// ends its loop, the pipeline delivers on the callers' threads from then on) and the
// context tries again with its next item.
//
// Thread safety: every operation may be called from any thread. Lookups of existing
// named loggers take no lock; creation is serialised by the creation lock, start,
// shutdown and the creation of the asynchronous logger by the control lock. Lock
// order: control lock, factory target's lock, creation lock, then the file-logger
// or the custom-source lock. The worker builds a context's output under the
// factory target's lock and takes the creation lock to read the configuration, and
// the file-logger lock; it never takes the control lock, which shutdown holds
// while it waits for the worker.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/logging/AsynchronousLogger.h"
#include "framework/logging/Common.h"
#include "framework/logging/Interfaces.h"
#include "framework/logging/LoggerConfigurationFiles.h"
#include "framework/logging/Logging.h"
#include "framework/logging/RotatingFileLogger.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/Hashmap.h"
#include "framework/threading/Mutex.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::Common::Logging::Manager {

using Configuration::TFoundLoggerConfiguration;
using Interfaces::ILoggerConfiguration;
using Interfaces::ILoggerContextConfiguration;
using Interfaces::IPathAppenderConfiguration;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::System::Logging::RotatingFileLogger::TNextLogFileStrategy;

using TLoggerReference = std::shared_ptr<ILogger<TLogItem>>;

class TLogPipeline {
public:
    // Finds and reads the configuration; called at most once.
    using TConfigurationReader = std::function<TFoundLoggerConfiguration()>;
    // Supplies the logger of LOGGER_APPENDER_TYPE_CUSTOM appenders.
    using TCustomLoggerSource = std::function<TLoggerReference()>;

    // moduleFileName: the program's full path (empty when unknown), for the module
    // name in log folders and as the base of the configuration search.
    TLogPipeline(std::string moduleFileName, TConfigurationReader configurationReader);
    // Releases the pipeline; the asynchronous logger stops its worker once its last
    // holder lets it go.
    ~TLogPipeline();
    TLogPipeline(const TLogPipeline&) = delete;
    TLogPipeline& operator=(const TLogPipeline&) = delete;

    // The named logger of context (case-sensitive); the same object for every call.
    TLoggerReference getLogger(const std::string& context);
    // Starts the asynchronous logger's worker; nothing after shutdown.
    void start();
    // Delivers and flushes everything queued, finalises the outputs and stops the
    // worker. A second call does nothing.
    void shutdown();
    // Flushes everything queued, waiting at most limit milliseconds.
    void flushWithin(std::uint32_t limit);
    // The shared asynchronous logger, created on first call (shutdown creates it too).
    TLoggerReference getAsyncLogger();
    // Reads the configuration unless it was read already.
    void readConfig();
    // The output logger of context as its configuration describes it.
    TLoggerReference createContextLogger(const std::string& context);
    // The function that opens each new rotating log file of context.
    TNextLogFileStrategy<TLogItem> getNextLogFileStrategy(const std::string& context,
                                                          const IPathAppenderConfiguration& config);

    // Not set by the program; an unset source gives custom appenders no output.
    void setCustomLoggerSource(TCustomLoggerSource source);
    const std::string& getModuleFileName() const noexcept { return FModuleFileName; }
    // The configuration file that was read; empty when none (or not read yet).
    std::string getConfigurationFilePath();

private:
    using TAsyncLogger = AsynchronousLogger::TAsynchronousLogger<TLogItem>;
    using TLock = System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
    using TMutex = System::Lang::Synchronization::TMutex;
    using TMutexGuard = System::Lang::Synchronization::TMutexGuard;

    // The configuration with the path of its file, as read once.
    struct TConfigurationState {
        std::shared_ptr<ILoggerConfiguration> configuration;
        std::string filePath;
    };

    // The pipeline as the context logger's factory reaches it; cleared when the
    // pipeline goes.
    struct TFactoryTarget {
        explicit TFactoryTarget(TLogPipeline* target) : pipeline(target) {}
        TMutex lock;
        TLogPipeline* pipeline QUENDO_GUARDED_BY(lock);
    };

    TConfigurationState getConfigurationState();
    void readConfigLocked() QUENDO_REQUIRES(FCreationLock);
    static std::shared_ptr<const ILoggerContextConfiguration> getContextConfiguration(
        const ILoggerConfiguration& configuration, const std::string& context);
    TLoggerReference createAppenderLogger(const std::string& appender, const std::string& context,
                                          const TConfigurationState& state);
    TLoggerReference getFileLogger(const std::string& path);
    TLoggerReference getCustomLogger();

    const std::string FModuleFileName;
    const TConfigurationReader FConfigurationReader;
    // Guards start, shutdown and the creation of the asynchronous logger. Reentrant
    // (start and shutdown create the logger under it), which the analysis cannot
    // model, so it guards no annotated field.
    std::recursive_mutex FControlLock;
    // Guards the creation of named loggers and the reading of the configuration.
    TLock FCreationLock;
    System::Threading::COW::Hashmap::TCOWHashmap<std::string, TLoggerReference> FNamedLoggers;
    TMutex FFileLoggersLock;
    std::map<std::string, TLoggerReference> FFileLoggers QUENDO_GUARDED_BY(FFileLoggersLock);
    const TLoggerReference FNullLogger;
    const TLoggerReference FDebugOutputLogger;
    const std::shared_ptr<TFactoryTarget> FFactoryTarget;
    std::atomic<bool> FShutdown{false};
    bool FConfigurationRead QUENDO_GUARDED_BY(FCreationLock) = false;
    TConfigurationState FConfigurationState QUENDO_GUARDED_BY(FCreationLock);
    // Written once under FControlLock, then published through FPublishedAsyncLogger.
    std::shared_ptr<TAsyncLogger> FAsyncLogger;
    std::atomic<TAsyncLogger*> FPublishedAsyncLogger{nullptr};
    TMutex FCustomLoggerSourceLock;
    TCustomLoggerSource FCustomLoggerSource QUENDO_GUARDED_BY(FCustomLoggerSourceLock);
};

// The process's pipeline, built on first use with the program's own path and the
// configuration files found for it, released at process exit.
class TLogManager {
public:
    TLogManager() = delete;

    static TLoggerReference getLogger(const std::string& context) {
        return getPipeline().getLogger(context);
    }
    static void start() { getPipeline().start(); }
    static void shutdown() { getPipeline().shutdown(); }
    static void flushWithin(std::uint32_t limit) { getPipeline().flushWithin(limit); }
    static TLoggerReference getAsyncLogger() { return getPipeline().getAsyncLogger(); }
    static void readConfig() { getPipeline().readConfig(); }
    static TLoggerReference createContextLogger(const std::string& context) {
        return getPipeline().createContextLogger(context);
    }
    static TNextLogFileStrategy<TLogItem> getNextLogFileStrategy(
        const std::string& context, const IPathAppenderConfiguration& config) {
        return getPipeline().getNextLogFileStrategy(context, config);
    }

    static TLogPipeline& getPipeline();
};

}  // namespace Quendo::Common::Logging::Manager
