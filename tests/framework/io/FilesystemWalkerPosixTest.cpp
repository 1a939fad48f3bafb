// The walker on what only POSIX has: mount points known by the mount table, and
// hard links the listing tells.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "framework/io/FilesystemWalker.h"
#include "tests/framework/io/WalkRecorder.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

TEST(WalkerMountPointTest, FolderOnAnotherFileSystemIsAReparsePoint) {
    struct stat rootStat {
    }, procStat{};
    // Where both paths lie on the same device there is no mount point to find, and a failed stat
    // leaves nothing to compare; the test is skipped in either case.
    if (::stat("/", &rootStat) != 0 || ::stat("/proc", &procStat) != 0 ||
        rootStat.st_dev == procStat.st_dev) {
        GTEST_SKIP() << "/proc is not a separate mount here";
    }
    // Depth 0 keeps the walk to the entries of "/", and the anchored pattern matches the full
    // path, so "/proc" is the one folder that can be found.
    auto found = TFilesystemWalker::getFilesystemEntriesEx<TFindDataRef>(
        "/", "^/proc$", 0, false, TFilesystemWalker::dataDirectoryVisitorFactory());
    ASSERT_THAT(found.get(), ::testing::SizeIs(1));
    EXPECT_TRUE(found.get()[0]->isDirectory());
    EXPECT_TRUE(found.get()[0]->isReparsePoint());
}

// The listing tells each file's hard links and identity, the same under every link;
// folders and symbolic links tell none.
TEST(FilesystemWalkerTest, FilesTellTheirHardLinks) {
    TTempDir tmp;
    tmp.writeFile("a/one.txt", 5);
    tmp.writeFile("a/single.txt", 3);
    // With the two links made here the file has three names: a/one.txt, b.txt and a/two.txt.
    ASSERT_EQ(::link((tmp / "a/one.txt").c_str(), (tmp / "b.txt").c_str()), 0);
    ASSERT_EQ(::link((tmp / "a/one.txt").c_str(), (tmp / "a/two.txt").c_str()), 0);
    ASSERT_EQ(::symlink("b.txt", (tmp / "c.lnk").c_str()), 0);
    std::map<std::string, std::pair<std::uint32_t, Platform::TFileIdentity>> seen;
    const auto keep = [&](const IWin32FindData& d) {
        // Cuts off the temporary folder and the delimiter after it, hence the + 1, which leaves
        // keys such as "a/one.txt".
        seen[d.getFilename().substr(tmp.path().size() + 1)] = {d.getLinkCount(),
                                                               d.getFileIdentity()};
        return FILE_VISIT_RESULT_CONTINUE;
    };
    // The same function serves files and folders, so "a" is recorded as well.
    auto visitor =
        std::make_shared<TAnonymousFileVisitor>(DEPTH_UNLIMITED, false, keep, keep, nullptr);
    ASSERT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), visitor));
    // Three names of one file, a/single.txt, the folder a and c.lnk. The test must stop on a wrong
    // count, because operator[] below would add a missing name with zero values.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen["a/one.txt"].first, 3u);
    // Compares link count and identity together.
    EXPECT_EQ(seen["a/two.txt"], seen["a/one.txt"]);
    EXPECT_EQ(seen["b.txt"], seen["a/one.txt"]);
    EXPECT_EQ(seen["a/single.txt"].first, 1u);
    EXPECT_NE(seen["a/single.txt"].second, seen["a/one.txt"].second);
    EXPECT_EQ(seen["a"].first, 0u);
    EXPECT_EQ(seen["c.lnk"].first, 0u);
}

}  // namespace
}  // namespace Quendo::Testing
