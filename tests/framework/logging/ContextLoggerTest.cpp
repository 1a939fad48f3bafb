/*
 * Checks how log items travel from a proxy through the context logger to the outputs. A proxy
 * filters at its own level and wraps an item with its context name; the context logger asks a
 * factory for that context's output, keeps it and passes on the original item; a container hands
 * one item to several loggers. Recorders take the place of real outputs, so that messages, flushes
 * and finalizations can be counted. Tests that expect output open the levels first, because a
 * filter on the way can drop an item.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/logging/ContextLogger.h"
#include "framework/logging/ContextLoggerProxy.h"
#include "framework/logging/FileLogger.h"
#include "framework/logging/LoggerContainer.h"
#include "framework/logging/NullLogger.h"
#include "tests/framework/logging/ItemRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Common::Logging::ContextLogger::TContextLogger;
using Quendo::Common::Logging::ContextLogger::TContextLogItem;
using Quendo::Common::Logging::ContextLoggerProxy::TContextLoggerProxy;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::LoggerContainer::TLoggerContainer;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::Testing::TItemRecorder;
using ::testing::ElementsAre;
using namespace Quendo::System::Logging::Common;

using TLoggerReference = std::shared_ptr<ILogger<TLogItem>>;

// Open to all levels by default, so a missing message points to the logger under test and not to
// the recorder.
std::shared_ptr<TItemRecorder> recorder(eLOG_LEVEL level = LOG_LEVEL_ALL) {
    auto logger = std::make_shared<TItemRecorder>();
    logger->setLevel(level);
    return logger;
}

TEST(ContextLogItemTest, WrapsSharesTheTextAndClonesWithItsContext) {
    const TLogItem item("message", 812, 45426.5, LOG_LEVEL_INFO);
    // The wrapper refers to the given item and does not copy it, as the address check below shows.
    // The item must therefore outlive the wrapper.
    const TContextLogItem wrapped("Calc", &item);
    EXPECT_EQ(&wrapped.getWrappedLogItem(), &item);
    EXPECT_EQ(wrapped.getSharedMsg(), item.getSharedMsg());
    EXPECT_EQ(wrapped.getThreadID(), 812U);
    EXPECT_EQ(wrapped.getTimestamp(), 45426.5);
    EXPECT_EQ(wrapped.getLevel(), LOG_LEVEL_INFO);

    // The clone comes back as the base type, and the cast below proves that it is still a context
    // item and was not cut down to a plain one.
    std::unique_ptr<TLogItem> copy = wrapped.clone();
    const auto* copied = dynamic_cast<const TContextLogItem*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getContext(), "Calc");
    // A different address means the clone has its own wrapped item and no longer depends on the
    // caller's.
    EXPECT_NE(&copied->getWrappedLogItem(), &item);
    EXPECT_EQ(copied->getWrappedLogItem().getMsg(), "message");
}

TEST(ContextLogItemTest, MadeFromValuesIsInTheRootContextAndRefusesAMissingItem) {
    const TContextLogItem item("m", 1, 2.0, LOG_LEVEL_WARN);
    EXPECT_EQ(item.getContext(), "Root");
    EXPECT_EQ(item.getWrappedLogItem().getMsg(), "m");
    EXPECT_EQ(item.getWrappedLogItem().getLevel(), LOG_LEVEL_WARN);
    try {
        // The cast gives the null a pointer type, which selects the constructor that wraps an
        // existing item.
        TContextLogItem("c", static_cast<const TLogItem*>(nullptr));
        FAIL() << "no exception";
    } catch (const Quendo::System::EArgumentException& e) {
        EXPECT_STREQ(e.what(), "dependency is not assigned");
    }
}

TEST(ContextLoggerProxyTest, FiltersAtItsLevelAndForwardsWrappedItems) {
    auto target = recorder();
    TContextLoggerProxy<TLogItem> proxy("KuvoOnlineCheck", target);
    proxy.setLevel(LOG_LEVEL_INFO);
    proxy.debug("below the level");
    proxy.info("info");
    // An item from log() has LOG_LEVEL_ALL and passes the filter at LOG_LEVEL_INFO. Of the three
    // calls only debug() is dropped, which leaves two entries.
    proxy.log("always");
    const auto entries = target->entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].context, "KuvoOnlineCheck");
    EXPECT_EQ(entries[0].msg, "info");
    EXPECT_EQ(entries[1].level, LOG_LEVEL_ALL);
    EXPECT_EQ(proxy.getLog(), "");
}

TEST(ContextLoggerProxyTest, FinalizeReachesTheSharedLoggerAndANullLoggerIsRefused) {
    auto target = recorder();
    TContextLoggerProxy<TLogItem> proxy("A", target);
    proxy.finalize();
    EXPECT_EQ(target->finalizations(), 1);
    // Only a lower bound is checked: finalize must flush, but how often is left open.
    EXPECT_GE(target->flushes(), 1);
    try {
        TContextLoggerProxy<TLogItem>("A", nullptr);
        FAIL() << "no exception";
    } catch (const Quendo::System::EArgumentNilException& e) {
        EXPECT_STREQ(e.what(), "logger is nil");
    }
}

TEST(ContextLoggerTest, RoutesEachContextToItsOwnOutputBuiltOnce) {
    // Filled before the threads start and only looked up by the factory, so the map itself needs
    // no lock. A context outside "A" and "B" would make at() throw.
    std::map<std::string, std::shared_ptr<TItemRecorder>> outputs{{"A", recorder()},
                                                                  {"B", recorder()}};
    // Atomic because the factory may run on whichever logging thread first needs an output.
    std::atomic<int> builds = 0;
    auto contextLogger = std::make_shared<TContextLogger<TLogItem>>(
        [&](const std::string& context) -> TLoggerReference {
            ++builds;
            return outputs.at(context);
        });
    contextLogger->setLevel(LOG_LEVEL_ALL);
    TContextLoggerProxy<TLogItem> a("A", contextLogger);
    TContextLoggerProxy<TLogItem> b("B", contextLogger);
    a.setLevel(LOG_LEVEL_ALL);
    b.setLevel(LOG_LEVEL_ALL);

    std::vector<std::thread> threads;
    // Four threads with 50 rounds each give 200 messages per context. They start together on
    // contexts without an output, so the building itself is put under contention.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                a.info("a");
                b.info("b");
            }
        });
    }
    // The results are read only after the join, when no thread writes any more.
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(builds, 2);
    // The output sees the original item, not the wrapper.
    for (const auto& entry : outputs["A"]->entries()) {
        EXPECT_EQ(entry.context, "");
        EXPECT_EQ(entry.msg, "a");
    }
    EXPECT_EQ(outputs["A"]->entries().size(), 200U);
    EXPECT_EQ(outputs["B"]->entries().size(), 200U);

    // Together with this one explicit flush, the bound of 2 below expects finalize to flush the
    // outputs as well.
    contextLogger->flush();
    contextLogger->finalize();
    EXPECT_EQ(outputs["A"]->finalizations(), 1);
    EXPECT_EQ(outputs["B"]->finalizations(), 1);
    EXPECT_GE(outputs["B"]->flushes(), 2);
}

TEST(ContextLoggerTest, AFailedBuildIsRetriedAndUnwrappedItemsAreDropped) {
    auto output = recorder();
    int calls = 0;
    // The first call throws and the second gives the output. The failure must reach the caller and
    // must not be remembered, or the second log() could not succeed.
    TContextLogger<TLogItem> contextLogger([&](const std::string&) -> TLoggerReference {
        if (++calls == 1) throw std::runtime_error("no output yet");
        return output;
    });
    contextLogger.setLevel(LOG_LEVEL_ALL);
    const TLogItem item("m", 1, 0.0, LOG_LEVEL_INFO);
    const TContextLogItem wrapped("A", &item);
    EXPECT_THROW(contextLogger.log(wrapped), std::runtime_error);
    contextLogger.log(wrapped);
    // A plain item has no context to route by. It is dropped without asking the factory, so the
    // count stays at 2 and the output holds one message.
    contextLogger.log(item);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(output->messages(), ElementsAre("m"));

    try {
        TContextLogger<TLogItem>(nullptr);
        FAIL() << "no exception";
    } catch (const Quendo::System::EArgumentNilException& e) {
        EXPECT_STREQ(e.what(), "factory is nil");
    }
}

TEST(LoggerContainerTest, PassesEveryItemToEachMemberThroughTheMembersOwnFilter) {
    auto everything = recorder();
    auto errorsOnly = recorder(LOG_LEVEL_ERROR);
    // The null in the list is skipped, so callers may pass optional members without checking them.
    TLoggerContainer<TLogItem> container({everything, nullptr, errorsOnly});
    // The container has a level of its own in front of the members' levels. It is opened here so
    // that only the members decide.
    container.setLevel(LOG_LEVEL_ALL);
    container.info("info");
    container.error("error");
    EXPECT_THAT(everything->messages(), ElementsAre("info", "error"));
    EXPECT_THAT(errorsOnly->messages(), ElementsAre("error"));

    container.finalize();
    EXPECT_EQ(everything->finalizations(), 1);
    EXPECT_EQ(errorsOnly->finalizations(), 1);
}

TEST(LoggerContainerTest, TellsTheLogOfItsFirstMemberThatKeepsOne) {
    const Quendo::Testing::TTempDir folder;
    TLoggerContainer<TLogItem> container;
    container.setLevel(LOG_LEVEL_ALL);
    EXPECT_EQ(container.getLog(), "");
    container.addLogger(recorder());  // keeps no log
    auto file =
        std::make_shared<Quendo::System::Logging::Logging::TFileLogger<TLogItem>>(folder / "a.log");
    file->setLevel(LOG_LEVEL_ALL);
    container.addLogger(file);
    // A later member without a log must not hide the text of the file logger before it.
    container.addLogger(
        std::make_shared<Quendo::System::Logging::NullLogger::TNullLogger<TLogItem>>());
    container.warn("written");
    // Only the end of the entry is compared, because the text before it holds changing values such
    // as the process number.
    EXPECT_THAT(container.getLog(), ::testing::HasSubstr("[LOG_LEVEL_WARN]: written\r\n"));
}

}  // namespace
