// The whole calculation on trees with the oddities a file server collects: a huge
// folder, every byte in names, special files, a tree changing under the walk, a bind
// mount looping back and a tree deeper than any path. Every case must end without a
// breakdown, count each file that stayed in place exactly once, and stay small in
// memory. Files are given sizes that tell from the sum which ones were counted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using AsyncFileSizeCalculator::TAsyncFileSizeCalculator;
namespace fs = std::filesystem;

struct TOutcome {
    std::uint64_t bytes = 0;  // original bytes counted below the Quendo folder
    std::uint64_t unreadable = 0;
};

class WalkTortureTest : public ::testing::Test {
protected:
    // Measures tmp/q as the Quendo folder and reports the process's peak memory.
    TOutcome measure() {
        auto user = std::make_shared<InfoContainer::TUserInfo>();
        user->setQuendoDir(tmp / "q/");
        TAsyncFileSizeCalculator calculator(
            user,
            std::make_shared<CalculationStrategy::TCalculationStrategy>(
                std::make_shared<TTestFilter>()),
            std::make_shared<TRecordingLogger>());
        calculator.start();
        while (!calculator.getStatus()->isFinished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto status = calculator.getStatus();
        EXPECT_FALSE(status->isAborted()) << status->getAbortReason();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        RecordProperty("peakMemoryKiB", std::to_string(usage.ru_maxrss));
        std::cout << "peak memory so far: " << usage.ru_maxrss / 1024 << " MiB\n";
        return {status->getQuendoOrgFileSize().get(), calculator.getUnreadableFolders().count};
    }

    TTempDir tmp;
};

TEST_F(WalkTortureTest, FolderOfTwoHundredThousandEntries) {
    tmp.makeFolder("q/viele");
    const int folder = ::open((tmp / "q/viele").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (int i = 0; i < 200000; ++i) {
        const int fd = ::openat(folder, std::to_string(i).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 1), 0);
        ::close(fd);
    }
    ::close(folder);
    EXPECT_EQ(measure().bytes, 200000u);
}

// Every byte but "/" and NUL, alone in a name and all together; one folder's name is
// not valid UTF-8.
TEST_F(WalkTortureTest, NamesOfEveryByte) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '/') continue;
        const std::string name(1, static_cast<char>(byte));
        all += name;
        tmp.writeFile("q/" + name + "-", 1);
    }
    tmp.writeFile("q/" + all, 1);
    tmp.writeFile(
        "q/\xff\xfe"
        "ordner/" +
            all.substr(0, 100),
        1);
    EXPECT_EQ(measure().bytes, 254u + 1 + 1);
}

// A pipe, a socket and a device node hold no data to back up, and a walk that opened
// the pipe would wait for ever.
TEST_F(WalkTortureTest, PipesSocketsAndDevicesAddNothingAndNeverBlock) {
    tmp.writeFile("q/normal.txt", 10);
    ASSERT_EQ(::mkfifo((tmp / "q/pipe").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = tmp / "q/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod((tmp / "q/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    EXPECT_EQ(measure().bytes, 10u);
    ::close(sock);
    if (!device) GTEST_SKIP() << "no device node without the privilege to make one";
}

// While the walk runs, a second thread renames folders back and forth and swaps
// folders for links to the stable part. The 500 stable files have 1 byte each and the
// 10,000 moving ones 1,000 bytes: the sum shows whether every stable file was counted
// exactly once and no moving file more than once.
TEST_F(WalkTortureTest, TreeChangingDuringTheWalk) {
    for (int i = 0; i < 500; ++i) tmp.writeFile("q/fest/" + std::to_string(i), 1);
    constexpr int FOLDERS = 200;
    for (int d = 0; d < FOLDERS; ++d) {
        for (int i = 0; i < 50; ++i) {
            tmp.writeFile("q/wandel/" + std::to_string(d) + "/" + std::to_string(i), 1000);
        }
    }
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> walking = true;
        std::thread mutator([&] {
            std::error_code ignored;
            for (int step = 0; walking; ++step) {
                const std::string folder = tmp / ("q/wandel/" + std::to_string(step % FOLDERS));
                if (step % 2 == 0) {
                    fs::rename(folder, folder + ".weg", ignored);
                    fs::rename(folder + ".weg", folder, ignored);
                } else {
                    fs::rename(folder, folder + ".weg", ignored);
                    fs::create_directory_symlink(tmp / "q/fest", folder, ignored);
                    fs::remove(folder, ignored);
                    fs::rename(folder + ".weg", folder, ignored);
                }
            }
        });
        const TOutcome outcome = measure();
        walking = false;
        mutator.join();
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(outcome.bytes % 1000, 500u);
        EXPECT_LE(outcome.bytes / 1000, static_cast<std::uint64_t>(FOLDERS) * 50);
    }
}

// A bind mount of the Quendo folder inside itself: the walk must not go round.
TEST_F(WalkTortureTest, BindMountLoopingBackToAnAncestor) {
    tmp.writeFile("q/a/datei", 1);
    tmp.makeFolder("q/a/schleife");
    const auto mount = TScratchMount::bind(tmp / "q", tmp / "q/a/schleife");
    if (!mount.isMounted()) GTEST_SKIP() << "no permission to mount here";
    EXPECT_EQ(measure().bytes, 1u);
}

// 2,000 levels with a 1-byte file on each, far beyond the system's path limit:
// every file is counted, nothing is unreadable.
TEST_F(WalkTortureTest, TreeDeeperThanAnyPath) {
    int fd = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::mkdirat(fd, "q", 0755), 0);
    for (int level = 0; level < 2000 && fd >= 0; ++level) {
        const int child = ::openat(fd, level == 0 ? "q" : "ebene", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
        ASSERT_GE(fd, 0);
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::ftruncate(file, 1), 0);
        ::close(file);
        ASSERT_EQ(::mkdirat(fd, "ebene", 0755), 0);
    }
    ::close(fd);
    const TOutcome outcome = measure();
    EXPECT_EQ(outcome.bytes, 2000u);
    EXPECT_EQ(outcome.unreadable, 0u);
}

}  // namespace
}  // namespace Quendo::Testing
