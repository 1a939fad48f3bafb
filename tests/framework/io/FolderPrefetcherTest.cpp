// Reading folders ahead on worker threads must not change what the walk reports
// or the order it reports it in. Run under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/io/FilesystemWalker.h"
#include "framework/io/FolderPrefetcher.h"
#include "platform/ErrorCodes.h"
#include "tests/framework/io/WalkRecorder.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/NativePath.h"
#include "tests/support/ProcessResources.h"

namespace Quendo::Testing {
namespace {

using Quendo::System::IO::FolderPrefetcher::TFolderPrefetcher;

// /w/ with `folders` sub-folders of `files` files each, one of them unreadable.
TFakeFileSystem wideTree(int folders, int files) {
    TFakeFileSystem fake;
    fake.addFolder("/w");
    for (int f = 0; f < folders; ++f) {
        for (int i = 0; i < files; ++i) {
            fake.addFile("/w/f" + std::to_string(f) + "/x" + std::to_string(i), f * 1000 + i);
        }
    }
    fake.failOpen("/w/f7", Platform::ERROR_IO_DEVICE);
    return fake;
}

// The queued form of /w/f<f>/.
std::string folder(int f) {
    return nativePath("/w/f" + std::to_string(f) + "/");
}

// A process pinned to one core walks without workers; with more cores it uses one
// fewer than it may run on.
TEST(FolderPrefetcherTest, WorkersFollowTheCoresTheProcessMayUse) {
    const unsigned cores = allowedCores();
    EXPECT_EQ(TFolderPrefetcher::defaultWorkers(), cores <= 1 ? 0u : std::min(cores, 4u) - 1);
    {
        const TOneCore one;
        EXPECT_EQ(TFolderPrefetcher::defaultWorkers(), 0u);
    }
    EXPECT_EQ(allowedCores(), cores);
}

TEST(FolderPrefetcherTest, DeliversFoldersInQueueOrderWhateverTheWorkers) {
    const TFakeFileSystem fake = wideTree(150, 5);
    for (unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        TFolderPrefetcher prefetcher(fake, workers, 16);
        for (int f = 0; f < 150; ++f) prefetcher.push(folder(f));
        for (int f = 0; f < 150; ++f) {
            const auto contents = prefetcher.pop();
            ASSERT_EQ(contents->prefix, folder(f));
            if (f == 7) {
                EXPECT_EQ(contents->openError, Platform::ERROR_IO_DEVICE);
                continue;
            }
            ASSERT_EQ(contents->items.size(), 5u);
            EXPECT_EQ(contents->name(contents->items[4]), "x4");
            EXPECT_EQ(contents->items[4].size, static_cast<std::uint64_t>(f * 1000 + 4));
        }
        EXPECT_TRUE(prefetcher.empty());
    }
}

TEST(FolderPrefetcherTest, StopsWorkersWhenDroppedWithFoldersQueued) {
    const TFakeFileSystem fake = wideTree(300, 50);
    {
        TFolderPrefetcher prefetcher(fake, 3, 64);
        for (int f = 0; f < 300; ++f) prefetcher.push(folder(f));
        prefetcher.pop();
    }
    EXPECT_EQ(fake.openListings(), 0);
}

// Memory that runs out while a folder is read is no unreadable folder: it reaches
// the walk's caller, whoever read the folder, and nothing short is reported.
TEST(FolderPrefetcherTest, RunningOutOfMemoryReachesTheWalk) {
    TFakeFileSystem fake = wideTree(40, 3);
    fake.failAllocation("/w/f5");
    for (unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        TFolderPrefetcher prefetcher(fake, workers, 16);
        for (int f = 0; f < 40; ++f) prefetcher.push(folder(f));
        for (int f = 0; f < 5; ++f) EXPECT_EQ(prefetcher.pop()->items.size(), 3u);
        EXPECT_THROW(prefetcher.pop(), std::bad_alloc);
        EXPECT_EQ(prefetcher.pop()->prefix, folder(6));
    }
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_THROW(TFilesystemWalker::walkFileTree(nativePath("/w"), recorder, fake), std::bad_alloc);
    for (const auto& event : recorder->events) {
        EXPECT_FALSE(event.kind == 'X' && event.depthOrError != Platform::ERROR_IO_DEVICE)
            << event.path;
    }
    EXPECT_EQ(fake.openListings(), 0);
}

TEST(FolderPrefetcherTest, RepeatedWalksOfAWideTreeReportTheSameSequence) {
    const TFakeFileSystem fake = wideTree(120, 8);
    auto first = std::make_shared<TWalkRecorder>();
    ASSERT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/w"), first, fake));
    // 120 folders, 119 of them listed with 8 files, and one failure.
    ASSERT_EQ(first->events.size(), 120u + 119u * 8u + 1u);
    for (int run = 0; run < 20; ++run) {
        auto again = std::make_shared<TWalkRecorder>();
        ASSERT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/w"), again, fake));
        ASSERT_EQ(again->events.size(), first->events.size());
        for (std::size_t i = 0; i < first->events.size(); ++i) {
            ASSERT_EQ(again->events[i].path, first->events[i].path) << "run " << run;
        }
    }
    // Folders are listed in the order they were accepted: f0's files come first.
    EXPECT_EQ(first->events[120].path, nativePath("/w/f0/x0"));
}

}  // namespace
}  // namespace Quendo::Testing
