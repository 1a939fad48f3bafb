/*
 * Drives TLogPipeline through its public calls. A reader lambda hands it a configuration built in
 * memory, getLogger gives the named loggers that are written to, and createContextLogger shows
 * which output a context's appenders lead to. The helpers build that configuration and look behind
 * the returned interface by dynamic_cast. Where a custom appender is used, setCustomLoggerSource
 * supplies a TItemRecorder, so messages can be checked without files. The threaded test depends on
 * order: start, write, join the producers, shut down, and only then read the files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/logging/Configuration.h"
#include "framework/logging/ContextLoggerProxy.h"
#include "framework/logging/DebugOutputLogger.h"
#include "framework/logging/FileLogger.h"
#include "framework/logging/LoggerContainer.h"
#include "framework/logging/Manager.h"
#include "framework/logging/NullLogger.h"
#include "tests/framework/logging/ItemRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Common::Logging::Configuration;
using namespace Quendo::Common::Logging::Manager;
using namespace Quendo::System::Logging::Common;
using Quendo::Testing::TItemRecorder;
using Quendo::Testing::TTempDir;

namespace fs = std::filesystem;

// Gives every listed context the same level. The appender lists hold names only; the appenders
// themselves are added with addAppender, and a name without one is a case the tests use. The
// result is shared and still changeable, so a test can add contexts of another level afterwards.
std::shared_ptr<TLoggerConfiguration> configuration(
    const std::map<std::string, std::vector<std::string>>& contexts, eLOG_LEVEL level) {
    auto result = std::make_shared<TLoggerConfiguration>();
    for (const auto& [context, appenders] : contexts) {
        result->setContextConfiguration(
            std::make_shared<TLoggerContextConfiguration>(context, appenders, level));
    }
    return result;
}

// Attaches path settings only when the type is FILE or PATH and the path is not empty. Leaving the
// path out therefore yields a file appender without settings, which is how "fileNoSettings" below
// is made.
void addAppender(TLoggerConfiguration& configuration, const std::string& name,
                 eLOGGER_APPENDER_TYPE type, const std::string& path = "") {
    auto appender = std::make_shared<TAppenderConfiguration>(name, type);
    if (type == LOGGER_APPENDER_TYPE_FILE && !path.empty()) {
        appender->setFileAppenderConfiguration(std::make_shared<TFileAppenderConfiguration>(path));
    }
    if (type == LOGGER_APPENDER_TYPE_PATH && !path.empty()) {
        appender->setPathAppenderConfiguration(std::make_shared<TPathAppenderConfiguration>(path));
    }
    configuration.setAppenderConfiguration(appender);
}

TLogPipeline::TConfigurationReader reader(std::shared_ptr<TLoggerConfiguration> configuration,
                                          std::string filePath, int* reads = nullptr) {
    // Captures by value because the lambda runs after this function has returned. For the counter
    // only the pointer is copied, so the caller's int must live as long as the reader may be
    // called.
    return [=] {
        if (reads != nullptr) ++*reads;
        return TFoundLoggerConfiguration{configuration, filePath};
    };
}

eLOG_LEVEL levelOf(const TLoggerReference& logger) {
    // The cast is to a reference, so a logger that does not implement ILoggerInformation raises
    // std::bad_cast and fails the test instead of giving a made-up level.
    return dynamic_cast<const ILoggerInformation&>(*logger).getLogLevel();
}

// Casts the pointer rather than a reference, so another type, or an empty reference, answers false
// without throwing. A class derived from T also answers true.
template <typename T>
bool isA(const TLoggerReference& logger) {
    return dynamic_cast<const T*>(logger.get()) != nullptr;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // directory_iterator throws on a missing folder. Answering an empty list lets the caller's
    // size check fail with a clear count instead.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // The order in which directory_iterator visits entries is unspecified, so sorting makes the
    // result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string contentOf(const fs::path& file) {
    // Binary mode keeps the byte order mark and the "\r\n" line ends exactly as written, and the
    // tests compare both. A file that cannot be opened reads as empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogPipelineTest, WithoutConfigurationNamedLoggersWarnAndWriteNowhere) {
    int reads = 0;
    TLogPipeline pipeline("/opt/kuvo/kuvo-online-check", reader(nullptr, "", &reads));
    const auto a = pipeline.getLogger("A");
    // The same name must give the same object while the pipeline runs, and names differ by letter
    // case, so "a" is not "A".
    EXPECT_EQ(pipeline.getLogger("A"), a);
    EXPECT_NE(pipeline.getLogger("a"), a);
    EXPECT_EQ(levelOf(a), LOG_LEVEL_WARN);
    EXPECT_EQ(dynamic_cast<const ILoggerInformation&>(*a).getLog(), "");
    EXPECT_TRUE(isA<Quendo::System::Logging::NullLogger::TNullLogger<TLogItem>>(
        pipeline.createContextLogger("A")));
    // The calls above already needed the configuration, so this explicit call must not run the
    // reader again: the count stays at 1.
    pipeline.readConfig();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(pipeline.getConfigurationFilePath(), "");
}

// A reader that fails leaves the empty configuration: loggers keep working and
// write nowhere.
TEST(LogPipelineTest, AConfigurationReaderThatFailsMeansNoLog) {
    TLogPipeline pipeline("/opt/kuvo/kuvo-online-check", []() -> TFoundLoggerConfiguration {
        throw std::runtime_error("configuration unreadable");
    });
    // Whichever call runs the failing reader, its exception must not reach the code that asks for
    // a logger. The second name then shows that later requests work as well.
    pipeline.getLogger("A");
    const auto b = pipeline.getLogger("B");
    EXPECT_EQ(levelOf(b), LOG_LEVEL_WARN);
    b->error("goes nowhere");
    EXPECT_TRUE(isA<Quendo::System::Logging::NullLogger::TNullLogger<TLogItem>>(
        pipeline.createContextLogger("B")));
    EXPECT_EQ(pipeline.getConfigurationFilePath(), "");
    pipeline.shutdown();
}

TEST(LogPipelineTest, LevelsComeFromTheContextElseFromRoot) {
    auto config = configuration({{"Calc", {}}}, LOG_LEVEL_DEBUG);
    config->setContextConfiguration(std::make_shared<TLoggerContextConfiguration>(
        "Quiet", std::vector<std::string>{}, LOG_LEVEL_OFF));
    auto rootAtError = std::make_shared<TLoggerContextConfiguration>(
        "Root", std::vector<std::string>{}, LOG_LEVEL_ERROR);
    config->setContextConfiguration(rootAtError);
    TLogPipeline pipeline("", reader(config, ""));
    // A context's own level replaces the one from Root and is not combined with it: "Calc" stays
    // at DEBUG although Root says ERROR. "Other" has no entry, so it takes ERROR from Root.
    EXPECT_EQ(levelOf(pipeline.getLogger("Calc")), LOG_LEVEL_DEBUG);
    EXPECT_EQ(levelOf(pipeline.getLogger("Quiet")), LOG_LEVEL_OFF);
    EXPECT_EQ(levelOf(pipeline.getLogger("Other")), LOG_LEVEL_ERROR);
}

TEST(LogPipelineTest, BuildsEachContextsOutputFromItsAppenders) {
    const TTempDir folder;
    auto config = configuration({{"Unknown", {"missing"}},
                                 {"None", {}},
                                 {"Null", {"null"}},
                                 {"Debug", {"debug"}},
                                 {"File1", {"fileA"}},
                                 {"File2", {"fileB"}},
                                 {"FileWithoutSettings", {"fileNoSettings"}},
                                 {"Path1", {"path"}},
                                 {"Path2", {"path"}},
                                 {"Two", {"fileA", "debug"}},
                                 {"Custom", {"custom"}}},
                                LOG_LEVEL_INFO);
    addAppender(*config, "null", LOGGER_APPENDER_TYPE_NULL);
    addAppender(*config, "debug", LOGGER_APPENDER_TYPE_DEBUG_OUTPUT);
    addAppender(*config, "fileA", LOGGER_APPENDER_TYPE_FILE, "shared.log");
    // Spelled differently from the path of fileA but naming the same file once "sub/.." is
    // reduced. The test never creates the folder "sub".
    addAppender(*config, "fileB", LOGGER_APPENDER_TYPE_FILE, "sub/../shared.log");
    addAppender(*config, "fileNoSettings", LOGGER_APPENDER_TYPE_FILE);
    addAppender(*config, "path", LOGGER_APPENDER_TYPE_PATH, "Logs");
    addAppender(*config, "custom", LOGGER_APPENDER_TYPE_CUSTOM);
    TLogPipeline pipeline("/opt/kuvo/kuvo-online-check",
                          reader(config, folder / "app.logger.cfg.json"));

    using TNull = Quendo::System::Logging::NullLogger::TNullLogger<TLogItem>;
    using TFile = Quendo::System::Logging::Logging::TFileLogger<TLogItem>;
    using TRotating = Quendo::System::Logging::RotatingFileLogger::TRotatingFileLogger<TLogItem>;
    // Each of these ends without an output for its own reason: an appender name that is not
    // configured, an empty list, the null type, a file appender without settings, and a custom
    // appender while no source is set.
    for (const char* context : {"Unknown", "None", "Null", "FileWithoutSettings", "Custom"}) {
        EXPECT_TRUE(isA<TNull>(pipeline.createContextLogger(context))) << context;
    }
    EXPECT_TRUE(isA<Quendo::System::Logging::DebugOutputLogger::TDebugOutputLogger<TLogItem>>(
        pipeline.createContextLogger("Debug")));
    EXPECT_EQ(pipeline.createContextLogger("Debug"), pipeline.createContextLogger("Debug"));

    const auto file1 = pipeline.createContextLogger("File1");
    ASSERT_TRUE(isA<TFile>(file1));
    // The relative path is resolved against the folder of the configuration file, not the working
    // directory.
    EXPECT_EQ(dynamic_cast<TFile&>(*file1).getFilePath(), folder / "shared.log");
    // Both contexts must share one logger object, since their paths lead to the same file.
    EXPECT_EQ(pipeline.createContextLogger("File2"), file1);

    const auto path1 = pipeline.createContextLogger("Path1");
    EXPECT_TRUE(isA<TRotating>(path1));
    // Unlike file appenders, one path appender gives each context its own rotating logger, as the
    // context is part of the log file's name.
    EXPECT_NE(pipeline.createContextLogger("Path2"), path1);

    EXPECT_TRUE(isA<Quendo::System::Logging::LoggerContainer::TLoggerContainer<TLogItem>>(
        pipeline.createContextLogger("Two")));

    auto custom = std::make_shared<TItemRecorder>();
    // "Custom" gave a null logger above. Setting the source now changes the answer for the same
    // context, so the earlier null result must not be kept.
    pipeline.setCustomLoggerSource([custom] { return custom; });
    EXPECT_EQ(pipeline.createContextLogger("Custom"), custom);
}

TEST(LogPipelineTest, DeliversEverythingFromSeveralThreadsInOrderIntoTheFiles) {
    const TTempDir folder;
    // Both contexts use the appender "file", so all.log receives items from both, while the folder
    // "Logs" receives only those of KuvoOnlineCheck.
    auto config = configuration({{"KuvoOnlineCheck", {"path", "file"}}, {"Other", {"file"}}},
                                LOG_LEVEL_DEBUG);
    addAppender(*config, "path", LOGGER_APPENDER_TYPE_PATH, "Logs");
    addAppender(*config, "file", LOGGER_APPENDER_TYPE_FILE, "all.log");
    TLogPipeline pipeline("/opt/kuvo/kuvo-online-check",
                          reader(config, folder / "x.logger.cfg.json"));
    pipeline.start();

    constexpr int THREADS = 4;
    constexpr int ITEMS = 500;
    std::vector<std::thread> producers;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is copied because the loop variable changes while threads start. The
        // pipeline is held by reference, which is valid because all producers are joined before it
        // goes out of scope.
        producers.emplace_back([&pipeline, t] {
            const auto logger = pipeline.getLogger("KuvoOnlineCheck");
            for (int i = 0; i < ITEMS; ++i) {
                logger->debug("t" + std::to_string(t) + " " + std::to_string(i));
            }
        });
    }
    pipeline.getLogger("Other")->error("from another context");
    pipeline.getLogger("KuvoOnlineCheck")->trace("below the level");
    // Joining first guarantees that every producer has handed over its last item before shutdown.
    // The checks below then require all of them to be in the files once shutdown has returned.
    for (auto& producer : producers) producer.join();
    pipeline.shutdown();

    const auto logs = filesIn(folder / "Logs");
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_THAT(logs[0].filename().string(), ::testing::HasSubstr("KuvoOnlineCheck["));
    const std::string rotating = contentOf(logs[0]);
    // Searching backwards from position 0 can match only at the very start, so this demands the
    // three-byte UTF-8 mark there. The substr(3) below skips it before the lines are read.
    ASSERT_EQ(rotating.rfind("\xEF\xBB\xBF", 0), 0U);
    EXPECT_EQ(rotating.find("below the level"), std::string::npos);

    // Holds the index expected next from each thread. Lines of different threads may interleave
    // freely; only the order within one thread is checked.
    std::vector<int> next(THREADS, 0);
    std::istringstream lines(rotating.substr(3));
    for (std::string line; std::getline(lines, line);) {
        const auto text = line.find("]: t");
        ASSERT_NE(text, std::string::npos) << line;
        int thread = 0;
        int index = 0;
        // Skipping four characters lands just after the "t": "]: t2 17" gives thread 2 and index
        // 17. The "\r" that getline leaves at the end is not part of the number.
        std::istringstream(line.substr(text + 4)) >> thread >> index;
        EXPECT_EQ(index, next[thread]) << "thread " << thread;
        // Continuing from the index just read means a single lost line is reported once, not again
        // for each line after it.
        next[thread] = index + 1;
    }
    // Catches items missing at the end, which the loop cannot see: each thread wrote 0 to 499, so
    // each entry must finish at 500.
    EXPECT_EQ(next, std::vector<int>(THREADS, ITEMS));

    const std::string shared = contentOf(folder / "all.log");
    EXPECT_THAT(shared, ::testing::HasSubstr("[LOG_LEVEL_ERROR]: from another context\r\n"));
    EXPECT_THAT(shared, ::testing::HasSubstr("]: t3 499\r\n"));
}

TEST(LogPipelineTest, AfterShutdownKnownContextsStillWriteAndNewOnesWriteNowhere) {
    auto config = configuration({{"Seen", {"custom"}}, {"New", {"custom"}}}, LOG_LEVEL_INFO);
    addAppender(*config, "custom", LOGGER_APPENDER_TYPE_CUSTOM);
    TLogPipeline pipeline("", reader(config, ""));
    auto output = std::make_shared<TItemRecorder>();
    pipeline.setCustomLoggerSource([output] { return output; });
    pipeline.start();

    const auto seen = pipeline.getLogger("Seen");
    seen->debug("filtered before the queue");
    seen->info("before");
    pipeline.shutdown();
    // Shutting down twice must be harmless: the recorder is finalized once, not twice.
    pipeline.shutdown();
    EXPECT_EQ(output->finalizations(), 1);

    const auto again = pipeline.getLogger("Seen");
    // After shutdown the name gives a different logger object, yet its messages still reach the
    // output that "Seen" had before.
    EXPECT_NE(again, seen);
    again->info("after");
    // "New" is configured with the same custom appender, but it is first used after shutdown, so
    // its message must be missing from the recorder.
    pipeline.getLogger("New")->info("nowhere");
    EXPECT_THAT(output->messages(), ::testing::ElementsAre("before", "after"));
}

TEST(LogPipelineTest, ALoggerAskedForOnlyAfterShutdownWorksAndWritesNowhere) {
    auto config = configuration({{"Root", {"custom"}}}, LOG_LEVEL_INFO);
    addAppender(*config, "custom", LOGGER_APPENDER_TYPE_CUSTOM);
    TLogPipeline pipeline("", reader(config, ""));
    auto output = std::make_shared<TItemRecorder>();
    pipeline.setCustomLoggerSource([output] { return output; });
    // Shutdown comes without a start and before any logger exists. "A" would otherwise reach the
    // recorder through Root's custom appender, so an empty recorder shows that no output was
    // opened afterwards.
    pipeline.shutdown();
    const auto logger = pipeline.getLogger("A");
    logger->error("nowhere");
    logger->flush();
    EXPECT_TRUE(output->messages().empty());
}

TEST(LogPipelineTest, NamedLoggersOutliveTheirPipelineSafely) {
    auto config = configuration({{"Root", {"custom"}}}, LOG_LEVEL_INFO);
    addAppender(*config, "custom", LOGGER_APPENDER_TYPE_CUSTOM);
    auto output = std::make_shared<TItemRecorder>();
    // Declared outside the block so that both loggers are still held after the pipeline has been
    // destroyed.
    TLoggerReference early;
    TLoggerReference late;
    {
        TLogPipeline pipeline("", reader(config, ""));
        pipeline.setCustomLoggerSource([output] { return output; });
        early = pipeline.getLogger("Early");
        late = pipeline.getLogger("Late");
        // The only difference between the two loggers is this write: it makes the context of
        // "Early" known, while "Late" was merely requested. That is why the later message of
        // "Early" arrives and that of "Late" is dropped. No start is called, yet this item must
        // arrive too.
        early->info("while the pipeline lives");
    }
    early->info("after, known context");
    late->info("after, new context");
    EXPECT_THAT(output->messages(),
                ::testing::ElementsAre("while the pipeline lives", "after, known context"));
}

}  // namespace
