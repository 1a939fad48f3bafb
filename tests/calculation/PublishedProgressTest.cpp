// The progress hand-over between the walk thread and readers: a reader never sees
// a mixture of two publications, and never goes back in time.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "calculation/PublishedProgress.h"

namespace Quendo::Testing {
namespace {

using Quendo::KuvoOnlineCheck::PublishedProgress::TProgress;
using Quendo::KuvoOnlineCheck::PublishedProgress::TPublishedProgress;

// Publication i sets every field to a value derived from i, so a torn read shows
// fields of different publications.
TProgress publication(std::uint32_t i) {
    return {i, i + 1, 3ULL * i, 3ULL * i + 1, 5ULL * i, 5ULL * i + 1, i % 2 == 1};
}

TEST(PublishedProgressTest, ReadersSeeWholePublicationsInOrder) {
    TPublishedProgress progress;
    EXPECT_EQ(progress.read().totalFilesExamined, 0u);
    // The writer publishes until the reader has made all its reads, so both overlap.
    constexpr int kReads = 200000;
    std::atomic<bool> readerDone{false};
    std::uint32_t published = 0;
    std::thread writer([&] {
        while (!readerDone) progress.publish(publication(++published));
    });
    std::uint32_t last = 0;
    bool torn = false;
    bool backwards = false;
    for (int read = 0; read < kReads && !torn && !backwards; ++read) {
        const TProgress seen = progress.read();
        const std::uint32_t i = seen.currentFilesProcessed;
        torn = !(seen == (i == 0 ? TProgress{} : publication(i)));
        backwards = i < last;
        last = i;
    }
    readerDone = true;
    writer.join();
    EXPECT_FALSE(torn);
    EXPECT_FALSE(backwards);
    EXPECT_EQ(progress.read().currentFilesProcessed, published);
}

}  // namespace
}  // namespace Quendo::Testing
