/*
 * Checks a bounded queue first on a single thread, then with producers and takers on several.
 * Putting a value in needs a free place and taking one out needs a value; put and take wait for
 * that, while offer and poll are given a timeout, where zero means trying without waiting. Closing
 * discards the held values and ends waits: poll then answers empty and offer false, whereas put
 * and take raise. Tests that compare log messages pass a recording logger, and the others pass
 * none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/threading/Collections.h"
#include "tests/support/RecordingLogger.h"

namespace {

using Quendo::System::Threading::Collections::EArgumentOutOfRangeException;
using Quendo::System::Threading::Collections::EWaitInterruptedException;
using Quendo::System::Threading::Collections::INFINITE_TIMEOUT;
using Quendo::System::Threading::Collections::TBlockingQueue;
using Quendo::Testing::TRecordingLogger;
namespace Levels = Quendo::System::Logging::Common;

TEST(BlockingQueueTest, SizeOneQueueAcceptsOneValueUntilItIsPolled) {
    TBlockingQueue<int> queue(1, nullptr);
    EXPECT_EQ(queue.getMaximumSize(), 1);
    EXPECT_TRUE(queue.offer(1, 0));
    EXPECT_FALSE(queue.offer(2, 0));
    EXPECT_EQ(queue.size(), 1);
    // Polling gives the only place back, which is what lets the later offer of 3 succeed.
    auto first = queue.poll(0);
    ASSERT_TRUE(first.isPresent());
    EXPECT_EQ(first.get(), 1);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(queue.offer(3, 0));
    EXPECT_EQ(queue.take(), 3);
}

TEST(BlockingQueueTest, ValuesLeaveInTheOrderTheyEnteredAcrossRefills) {
    TBlockingQueue<std::string> queue(100, nullptr);
    queue.put("a");
    queue.put("b");
    EXPECT_EQ(queue.take(), "a");  // the out-queue now holds "b"
    // "c" and "d" enter while "b" is still waiting on the out side. The size must count both
    // sides, 1 + 2 = 3, and "b" must leave before the newer values.
    queue.put("c");
    queue.put("d");
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(queue.take(), "b");
    EXPECT_EQ(queue.take(), "c");
    queue.put("e");
    EXPECT_EQ(queue.take(), "d");
    EXPECT_EQ(queue.take(), "e");
    EXPECT_FALSE(queue.poll(0).isPresent());
}

TEST(BlockingQueueTest, PollWithTimeoutOnEmptyOpenQueueAnswersEmpty) {
    TBlockingQueue<int> queue(4, nullptr);
    // A wait that runs out of time answers empty in the same way as a closed queue does, so
    // isClosed is needed to tell the two apart.
    EXPECT_FALSE(queue.poll(100).isPresent());
    EXPECT_FALSE(queue.isClosed());
}

TEST(BlockingQueueTest, NullReferenceTakenOutIsAnsweredEmptyAndFreesItsPlace) {
    TBlockingQueue<std::shared_ptr<int>> queue(1, nullptr);
    // A null reference is stored like any value and fills the only place. Taking it out looks like
    // finding nothing, yet the place must be free again for the next offer.
    EXPECT_TRUE(queue.offer(nullptr, 0));
    EXPECT_FALSE(queue.poll(0).isPresent());
    EXPECT_TRUE(queue.offer(std::make_shared<int>(7), 0));
    EXPECT_EQ(*queue.take(), 7);
}

TEST(BlockingQueueTest, CloseDiscardsValuesAndEveryLaterOperationFailsAtOnce) {
    auto logger = std::make_shared<TRecordingLogger>();
    TBlockingQueue<int> queue(10, logger);
    queue.put(1);
    queue.put(2);
    queue.close();
    // The second close has no effect: "Queue closed" appears only once in the trace messages
    // below.
    queue.close();
    EXPECT_TRUE(queue.isClosed());
    EXPECT_EQ(queue.size(), 0);
    // With an infinite timeout, this call and the offer below would hang the test if a closed
    // queue still made callers wait.
    EXPECT_FALSE(queue.poll(INFINITE_TIMEOUT).isPresent());
    EXPECT_FALSE(queue.offer(3, INFINITE_TIMEOUT));
    try {
        queue.put(4);
        FAIL() << "put on a closed queue must raise";
    } catch (const EWaitInterruptedException& e) {
        EXPECT_STREQ(e.what(), "put was interrupted");
    }
    try {
        queue.take();
        FAIL() << "take on a closed queue must raise";
    } catch (const EWaitInterruptedException& e) {
        EXPECT_STREQ(e.what(), "take was interrupted");
    }
    EXPECT_EQ(logger->messages(Levels::LOG_LEVEL_TRACE),
              (std::vector<std::string>{"Creating blocking queue with size: 10", "Queue closed"}));
    // The values counted before close make the later waits end as if a value were
    // there; finding the queue closed, each operation warns.
    const std::string polling = "Polling failed, queue already closed";
    const std::string offering = "Offering failed, queue already closed";
    // The warnings follow the four calls above in order: poll, offer, put, take. put reports as
    // offering and take as polling.
    EXPECT_EQ(logger->messages(Levels::LOG_LEVEL_WARN),
              (std::vector<std::string>{polling, offering, offering, polling}));
}

TEST(BlockingQueueTest, CloseWakesWaitingTakerAndWaitingProducer) {
    TBlockingQueue<int> queue(1, nullptr);
    // One queue is empty so that a taker waits on it, the other is filled so that a producer does.
    TBlockingQueue<int> full(1, nullptr);
    full.put(0);
    // Plain flags are enough: each is written by one thread and read only after that thread is
    // joined.
    bool takeInterrupted = false;
    bool putInterrupted = false;
    std::thread taker([&] {
        try {
            queue.take();
        } catch (const EWaitInterruptedException&) {
            takeInterrupted = true;
        }
    });
    std::thread producer([&] {
        try {
            full.put(1);
        } catch (const EWaitInterruptedException&) {
            putInterrupted = true;
        }
    });
    // The threads may or may not have begun to wait by now. Both orders must end in the exception,
    // so the test needs no delay.
    queue.close();
    full.close();
    taker.join();
    producer.join();
    EXPECT_TRUE(takeInterrupted);
    EXPECT_TRUE(putInterrupted);
}

TEST(BlockingQueueTest, InvalidMaximumSizesRaise) {
    const struct {
        std::int32_t size;
        const char* message;
    } cases[] = {
        {0, "maximumSize must be greater than zero"},
        {-1, "Could not create windows synchronization primitive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto logger = std::make_shared<TRecordingLogger>();
        try {
            TBlockingQueue<int> queue(c.size, logger);
            FAIL() << "constructor must raise";
        } catch (const Quendo::System::Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
            // Only the zero size raises the out-of-range type; -1 must raise some other exception
            // derived from Exception.
            EXPECT_EQ(c.size == 0,
                      dynamic_cast<const EArgumentOutOfRangeException*>(&e) != nullptr);
        }
        // The trace message is written before the size is refused, so it is there although
        // construction failed.
        EXPECT_EQ(logger->messages(Levels::LOG_LEVEL_TRACE).front(),
                  "Creating blocking queue with size: " + std::to_string(c.size));
    }
}

// Several producers through a small queue (so that producers wait for places): every
// value arrives exactly once, and each producer's values in the order it put them.
TEST(BlockingQueueTest, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    constexpr int PRODUCERS = 4;
    constexpr int PER_PRODUCER = 5000;
    // Eight places for 4 * 5000 = 20000 values.
    TBlockingQueue<std::pair<int, int>> queue(8, nullptr);
    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p) {
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < PER_PRODUCER; ++i) queue.put({p, i});
        });
    }
    // next[p] is the number expected next from producer p. A lost, repeated or overtaken value
    // makes the comparison below fail at once.
    std::vector<int> next(PRODUCERS, 0);
    for (int n = 0; n < PRODUCERS * PER_PRODUCER; ++n) {
        const auto [p, i] = queue.take();
        ASSERT_EQ(i, next[p]) << "producer " << p;
        ++next[p];
    }
    for (auto& t : producers) t.join();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(next, std::vector<int>(PRODUCERS, PER_PRODUCER));
}

}  // namespace
