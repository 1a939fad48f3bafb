// The whole calculation on trees with the oddities a file server collects: a huge
// folder, every character in names, a tree changing under the walk and a tree deeper
// than any path (special files and mounts: WalkTorturePosixTest.cpp). Every case
// must end without a breakdown, count each file that stayed in place exactly once,
// and stay small in memory. Files are given sizes that tell from the sum which ones
// were counted.

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/calculation/WalkTortureFixture.h"
#include "tests/support/Links.h"

namespace Quendo::Testing {
namespace {

namespace fs = std::filesystem;

TEST_F(WalkTortureTest, FolderOfTwoHundredThousandEntries) {
    tmp.writeManyFiles("q/viele", 200000, 1);
    EXPECT_EQ(measure().bytes, 200000u);
}

// The characters a name can hold: every byte but "/" and NUL where a name is any
// bytes; on Windows every character up to U+00FF but the control characters below
// space and those Windows forbids in names.
std::vector<std::string> nameCharacters() {
    std::vector<std::string> characters;
    for (unsigned code = 1; code < 256; ++code) {
        if (Platform::ANY_BYTE_IN_NAMES) {
            if (code != '/') characters.emplace_back(1, static_cast<char>(code));
        } else if (code >= 0x80) {
            characters.push_back(
                {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))});
        } else if (code >= 0x20 && std::string_view("\"*/:<>?\\|").find(static_cast<char>(code)) ==
                                       std::string_view::npos) {
            characters.emplace_back(1, static_cast<char>(code));
        }
    }
    return characters;
}

// Every character alone in a name (each in a folder of its own, so that no two names
// differ in case only) and all together, in names of at most 255 bytes (the longest
// a Unix file system holds); where names are any bytes, one folder's name is not
// valid UTF-8.
TEST_F(WalkTortureTest, NamesOfEveryByte) {
    const auto characters = nameCharacters();
    std::uint64_t files = 0;
    const auto write = [&](const std::string& relative) {
        tmp.writeFile("q/" + relative, 1);
        ++files;
    };
    std::string together;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        write(std::to_string(i) + "/" + characters[i] + "-");
        if (together.size() + characters[i].size() > 255) {
            write(together);
            together.clear();
        }
        together += characters[i];
    }
    write(together);
    if (Platform::ANY_BYTE_IN_NAMES) {
        write(
            "\xff\xfe"
            "ordner/" +
            together.substr(0, 100));
    }
    EXPECT_EQ(measure().bytes, files);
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
                fs::rename(folder, folder + ".weg", ignored);
                if (step % 2 == 1) {
                    try {
                        makeFolderLink(tmp / "q/fest", folder);
                        removeFolderLink(folder);
                    } catch (const std::runtime_error&) {
                        // The folder stayed (it was in use): nothing to swap this time.
                    }
                }
                fs::rename(folder + ".weg", folder, ignored);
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

// Nested folders three times as long as the longest path the system takes in one
// call (2,048 levels on POSIX, 130 on Windows) with a 1-byte file on each: every file
// is counted, nothing is unreadable.
TEST_F(WalkTortureTest, TreeDeeperThanAnyPath) {
    const int levels = static_cast<int>(systemPathLimit() / 2);
    tmp.makeFolder("q");
    tmp.makeFolderChain("q", "ebene", levels - 1, "f", 1, true);
    const TOutcome outcome = measure();
    EXPECT_EQ(outcome.bytes, static_cast<std::uint64_t>(levels));
    EXPECT_EQ(outcome.unreadable, 0u);
}

}  // namespace
}  // namespace Quendo::Testing
