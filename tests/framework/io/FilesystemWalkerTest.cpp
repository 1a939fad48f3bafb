// The walker against real folder trees that each test generates.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <set>

#include "framework/io/FilesystemWalker.h"
#include "platform/ErrorCodes.h"
#include "tests/framework/io/WalkRecorder.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
namespace fs = std::filesystem;

class WalkerTest : public ::testing::Test {
protected:
    // root/ a.txt(3) B.TXT(0) .hidden(1) big.iso(sparse 4 GiB)
    //       sub1/ c.txt(5) deep/ d.txt(7)
    //       sub2/ e.bin(11) a-hardlink.txt (hard link of a.txt)
    void SetUp() override {
        tmp.writeFile("a.txt", 3);
        tmp.writeFile("B.TXT", 0);
        tmp.writeFile(".hidden", 1);
        tmp.writeFile("big.iso", 4ULL << 30);
        tmp.writeFile("sub1/c.txt", 5);
        tmp.writeFile("sub1/deep/d.txt", 7);
        tmp.writeFile("sub2/e.bin", 11);
        fs::create_hard_link(tmp / "a.txt", tmp / "sub2/a-hardlink.txt");
    }
    std::string root() const { return tmp.path() + "/"; }

    TTempDir tmp;
};

TEST_F(WalkerTest, ReportsEveryEntryBreadthFirstWithDepthsSizesAndParents) {
    auto recorder = std::make_shared<TWalkRecorder>();
    ASSERT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), recorder));

    std::map<std::string, TVisitEvent> byPath;
    for (const auto& e : recorder->events) byPath.emplace(e.path, e);
    const std::string r = root();
    struct TExpected {
        std::string path;
        char kind;
        std::uint32_t depth;
        std::uint64_t size;
        std::string parent;
    };
    const TExpected expected[] = {
        {"a.txt", 'F', 0, 3, ""},
        {"B.TXT", 'F', 0, 0, ""},
        {".hidden", 'F', 0, 1, ""},
        {"big.iso", 'F', 0, 4ULL << 30, ""},
        {"sub1", 'D', 1, 0, ""},
        {"sub2", 'D', 1, 0, ""},
        {"sub1/c.txt", 'F', 1, 5, "sub1/"},
        {"sub1/deep", 'D', 2, 0, "sub1/"},
        {"sub1/deep/d.txt", 'F', 2, 7, "sub1/deep/"},
        {"sub2/e.bin", 'F', 1, 11, "sub2/"},
        {"sub2/a-hardlink.txt", 'F', 1, 3, "sub2/"},
    };
    ASSERT_EQ(recorder->events.size(), std::size(expected));
    for (const auto& x : expected) {
        SCOPED_TRACE(x.path);
        ASSERT_TRUE(byPath.contains(r + x.path));
        const auto& e = byPath.at(r + x.path);
        EXPECT_EQ(e.kind, x.kind);
        EXPECT_EQ(e.depthOrError, x.depth);
        EXPECT_EQ(e.parent, r + x.parent);
        if (x.kind == 'F') {
            EXPECT_EQ(e.size, x.size);
        }
    }

    // Breadth-first: a folder's entries come after all entries of its parent folder.
    auto position = [&](const std::string& rel) {
        const auto& ev = recorder->events;
        return std::find_if(ev.begin(), ev.end(),
                            [&](const auto& e) { return e.path == r + rel; }) -
               ev.begin();
    };
    const auto lastRootEntry = std::max({position("a.txt"), position("B.TXT"), position(".hidden"),
                                         position("big.iso"), position("sub1"), position("sub2")});
    EXPECT_LT(lastRootEntry, position("sub1/c.txt"));
    EXPECT_LT(lastRootEntry, position("sub2/e.bin"));
    EXPECT_LT(position("sub1/c.txt"), position("sub1/deep/d.txt"));
    EXPECT_LT(position("sub2/e.bin"), position("sub1/deep/d.txt"));
    // Sub-folders are listed in the order they were accepted.
    EXPECT_EQ(position("sub1") < position("sub2"), position("sub1/c.txt") < position("sub2/e.bin"));
}

TEST_F(WalkerTest, EmptyPathOrNullVisitorListsNothing) {
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_FALSE(TFilesystemWalker::walkFileTree("", recorder));
    EXPECT_FALSE(TFilesystemWalker::walkFileTree(tmp.path(), nullptr));
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(WalkerTest, MissingRootIsOneFailureWithTheRootPath) {
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp / "missing", recorder));
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].kind, 'X');
    EXPECT_EQ(recorder->events[0].path, tmp / "missing/");
    EXPECT_EQ(recorder->events[0].depthOrError, Platform::ERROR_PATH_NOT_FOUND);

    try {
        TFilesystemWalker::getFiles(tmp / "missing", {}, DEPTH_UNLIMITED, false);
        FAIL() << "expected EInOutError";
    } catch (const Quendo::System::EInOutError& e) {
        EXPECT_EQ(e.getMessage(), tmp / "missing/: No such file or directory");
        EXPECT_EQ(e.getErrorCode(), Platform::ERROR_PATH_NOT_FOUND);
    }
}

TEST_F(WalkerTest, RootThatIsAFileIsReportedAsFailure) {
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp / "a.txt", recorder));
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].depthOrError, Platform::ERROR_DIRECTORY);
}

TEST_F(WalkerTest, VisitorAnswersSteerTheWalk) {
    const std::string r = root();
    {  // SKIP_SUBTREE for every folder: only the root's own entries.
        auto rec = std::make_shared<TWalkRecorder>([](const TVisitEvent& e) {
            return e.kind == 'D' ? FILE_VISIT_RESULT_SKIP_SUBTREE : FILE_VISIT_RESULT_CONTINUE;
        });
        EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), rec));
        EXPECT_EQ(rec->events.size(), 6u);
        for (const auto& e : rec->events) EXPECT_EQ(e.parent, r);
    }
    {  // TERMINATE on the first file: false, nothing further.
        auto rec = std::make_shared<TWalkRecorder>([](const TVisitEvent& e) {
            return e.kind == 'F' ? FILE_VISIT_RESULT_TERMINATE : FILE_VISIT_RESULT_CONTINUE;
        });
        EXPECT_FALSE(TFilesystemWalker::walkFileTree(tmp.path(), rec));
        EXPECT_EQ(rec->paths('F').size(), 1u);
        EXPECT_EQ(rec->events.back().kind, 'F');
    }
    {  // SKIP_SIBLINGS inside sub1: one entry of sub1, the queued sub2 is still listed.
        auto rec = std::make_shared<TWalkRecorder>([&](const TVisitEvent& e) {
            return e.parent == r + "sub1/" ? FILE_VISIT_RESULT_SKIP_SIBLINGS
                                           : FILE_VISIT_RESULT_CONTINUE;
        });
        EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), rec));
        const auto files = rec->paths('F');
        EXPECT_EQ(std::count_if(rec->events.begin(), rec->events.end(),
                                [&](const auto& e) { return e.parent == r + "sub1/"; }),
                  1);
        EXPECT_THAT(files, ::testing::Contains(r + "sub2/e.bin"));
        EXPECT_THAT(files, ::testing::Not(::testing::Contains(r + "sub1/deep/d.txt")));
    }
}

TEST_F(WalkerTest, CollectsFilesAndFoldersByDepthAndFilter) {
    const std::string r = root();
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, 0, false).get(),
                UnorderedElementsAre(r + "a.txt", r + "B.TXT", r + ".hidden", r + "big.iso"));
    EXPECT_THAT(TFilesystemWalker::getDirectories(tmp.path(), {}, 0, false).get(),
                UnorderedElementsAre(r + "sub1", r + "sub2"));
    // Depth 1 enters sub1 and sub2 and collects (without entering) sub1/deep.
    EXPECT_THAT(TFilesystemWalker::getDirectories(tmp.path(), {}, 1, false).get(),
                UnorderedElementsAre(r + "sub1", r + "sub2", r + "sub1/deep"));
    EXPECT_EQ(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get().size(), 8u);

    auto onlyTxt = [](const IWin32FindData& d) { return d.getFilename().ends_with(".txt"); };
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), onlyTxt, DEPTH_UNLIMITED, false).get(),
                UnorderedElementsAre(r + "a.txt", r + "sub1/c.txt", r + "sub1/deep/d.txt",
                                     r + "sub2/a-hardlink.txt"));

    auto all = TFilesystemWalker::getFilesystemEntries<std::string>(
        tmp.path(), {}, DEPTH_UNLIMITED, false,
        TFilesystemWalker::stringFilesystemVisitorFactory());
    EXPECT_EQ(all.get().size(), 11u);
    EXPECT_THROW(TFilesystemWalker::getFilesystemEntries<std::string>(tmp.path(), {}, 0, false, {}),
                 Quendo::System::EArgumentNilException);
}

TEST(WalkerPatternTest, MatchesAnywhereIgnoringCaseAndCopiesEntries) {
    TTempDir tmp;
    for (const char* name : {"a.txt", "xa.txt", "A.TXT", "a_txt", "b.txt", "a.txt.bak/inner"}) {
        tmp.writeFile(name, 2);
    }
    auto found =
        TFilesystemWalker::getFileDataMatching(tmp.path(), "a.txt", DEPTH_UNLIMITED, false);
    std::vector<std::string> names;
    for (const auto& d : found.get()) {
        names.push_back(d->getFilename().substr(tmp.path().size() + 1));
        EXPECT_EQ(d->getFilesize(), 2u);  // an independent copy, read after the walk
        EXPECT_FALSE(d->isDirectory());
    }
    EXPECT_THAT(names,
                UnorderedElementsAre("a.txt", "xa.txt", "A.TXT", "a_txt", "a.txt.bak/inner"));

    // A pattern may anchor itself; case is still ignored.
    EXPECT_THAT(TFilesystemWalker::getFileDataMatching(tmp.path(), "^" + tmp.path() + "/a\\.txt$",
                                                       DEPTH_UNLIMITED, false)
                    .get(),
                ::testing::SizeIs(2));
    EXPECT_FALSE(TFilesystemWalker::getFileDataMatching(tmp.path(), "a(", DEPTH_UNLIMITED, false)
                     .isPresent());
}

TEST(WalkerAttributesTest, ReportsHiddenReadOnlyAndOddNamesVerbatim) {
    TTempDir tmp;
    const std::string newline = "line\nbreak.txt";
    const std::string invalidUtf8 = "bad\xff\xfe-name.txt";
    for (const auto& name : {std::string(".dot"), std::string("ro.txt"), newline, invalidUtf8}) {
        tmp.writeFile(name, 1);
    }
    ::chmod((tmp / "ro.txt").c_str(), 0444);

    auto found = TFilesystemWalker::getFileDataMatching(tmp.path(), ".", 0, false);
    std::map<std::string, std::uint32_t> attributes;
    for (const auto& d : found.get()) attributes[d->getFilename()] = d->getFileAttributes();
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes.at(tmp / ".dot"), Platform::FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(attributes.at(tmp / "ro.txt"), Platform::FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(attributes.at(tmp / newline), 0u);
    EXPECT_EQ(attributes.at(tmp / invalidUtf8), 0u);
    EXPECT_THAT(TFilesystemWalker::getFileDataMatching(tmp.path(), "-name\\.txt$", 0, false).get(),
                ::testing::SizeIs(1));
}

class WalkerLinkTest : public ::testing::Test {
protected:
    // root/ real/ f.txt(4)   dir-link -> real   file-link -> real/f.txt   dangling -> nowhere
    void SetUp() override {
        tmp.writeFile("real/f.txt", 4);
        fs::create_directory_symlink(tmp / "real", tmp / "dir-link");
        fs::create_symlink(tmp / "real/f.txt", tmp / "file-link");
        fs::create_symlink(tmp / "nowhere", tmp / "dangling");
    }
    TTempDir tmp;
};

TEST_F(WalkerLinkTest, LinksAreReparsePointsEnteredOnlyWhenFollowing) {
    using Platform::FILE_ATTRIBUTE_DIRECTORY;
    using Platform::FILE_ATTRIBUTE_REPARSE_POINT;
    auto entries = TFilesystemWalker::getFilesystemEntries<TFindDataRef>(
                       tmp.path(), {}, 0, false, TFilesystemWalker::dataFilesystemVisitorFactory())
                       .get();
    std::map<std::string, std::pair<std::uint32_t, std::uint64_t>> seen;
    for (const auto& d : entries)
        seen[d->getFilename()] = {d->getFileAttributes(), d->getFilesize()};
    EXPECT_EQ(seen.at(tmp / "dir-link").first,
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(seen.at(tmp / "file-link"),
              std::make_pair(FILE_ATTRIBUTE_REPARSE_POINT, std::uint64_t{0}));
    EXPECT_EQ(seen.at(tmp / "dangling"),
              std::make_pair(FILE_ATTRIBUTE_REPARSE_POINT, std::uint64_t{0}));
    EXPECT_EQ(seen.at(tmp / "real").first, FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get(),
                UnorderedElementsAre(tmp / "real/f.txt", tmp / "file-link", tmp / "dangling"));
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, true).get(),
                UnorderedElementsAre(tmp / "real/f.txt", tmp / "dir-link/f.txt", tmp / "file-link",
                                     tmp / "dangling"));
}

TEST_F(WalkerLinkTest, FollowedLinkLoopIsReportedOnceAndEndsTheBranch) {
    fs::create_directory_symlink(tmp.path(), tmp / "real/back-to-root");
    std::vector<std::string> loops;
    auto recorder = std::make_shared<TAnonymousFileVisitor>(
        DEPTH_UNLIMITED, true, nullptr, nullptr, [&](const std::string& path, std::uint32_t error) {
            EXPECT_EQ(error, Platform::ERROR_CANT_RESOLVE_FILENAME);
            loops.push_back(path);
            return FILE_VISIT_RESULT_CONTINUE;
        });
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), recorder));
    // Reached twice: through real/ and through dir-link/ (which leads to real/).
    EXPECT_THAT(loops,
                UnorderedElementsAre(tmp / "real/back-to-root/", tmp / "dir-link/back-to-root/"));

    // The ready-made collectors raise for it, as for every error but access denied.
    EXPECT_THROW(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, true),
                 Quendo::System::EInOutError);
    // Not following, the link is not entered at all.
    EXPECT_EQ(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get().size(), 3u);
}

TEST(WalkerMountPointTest, FolderOnAnotherFileSystemIsAReparsePoint) {
    struct stat rootStat {
    }, procStat{};
    if (::stat("/", &rootStat) != 0 || ::stat("/proc", &procStat) != 0 ||
        rootStat.st_dev == procStat.st_dev) {
        GTEST_SKIP() << "/proc is not a separate mount here";
    }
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
    ASSERT_EQ(::link((tmp / "a/one.txt").c_str(), (tmp / "b.txt").c_str()), 0);
    ASSERT_EQ(::link((tmp / "a/one.txt").c_str(), (tmp / "a/two.txt").c_str()), 0);
    ASSERT_EQ(::symlink("b.txt", (tmp / "c.lnk").c_str()), 0);
    std::map<std::string, std::pair<std::uint32_t, Platform::TFileIdentity>> seen;
    const auto keep = [&](const IWin32FindData& d) {
        seen[d.getFilename().substr(tmp.path().size() + 1)] = {d.getLinkCount(),
                                                               d.getFileIdentity()};
        return FILE_VISIT_RESULT_CONTINUE;
    };
    auto visitor =
        std::make_shared<TAnonymousFileVisitor>(DEPTH_UNLIMITED, false, keep, keep, nullptr);
    ASSERT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), visitor));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen["a/one.txt"].first, 3u);
    EXPECT_EQ(seen["a/two.txt"], seen["a/one.txt"]);
    EXPECT_EQ(seen["b.txt"], seen["a/one.txt"]);
    EXPECT_EQ(seen["a/single.txt"].first, 1u);
    EXPECT_NE(seen["a/single.txt"].second, seen["a/one.txt"].second);
    EXPECT_EQ(seen["a"].first, 0u);
    EXPECT_EQ(seen["c.lnk"].first, 0u);
}

// A chain of 3,000 nested folders, 6,000 characters: deeper than a path the system
// takes in one call. Every folder is listed and reported with its full path.
TEST(WalkerDeepTreeTest, TreeDeeperThanThePathLimitIsWalkedWhole) {
    constexpr int levels = 3000;
    TTempDir tmp;
    int fd = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int child = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
    }
    ASSERT_GE(fd, 0);
    const int file = ::openat(fd, "f.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::ftruncate(file, 42), 0);
    ::close(file);
    ::close(fd);

    std::string deepest = tmp.path();
    for (int level = 0; level < levels; ++level) deepest += "/d";
    ASSERT_GT(deepest.size(), static_cast<std::size_t>(PATH_MAX));
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), recorder));
    EXPECT_THAT(recorder->paths('X'), ::testing::IsEmpty());
    const auto folders = recorder->paths('D');
    ASSERT_EQ(folders.size(), static_cast<std::size_t>(levels));
    EXPECT_EQ(folders.back(), deepest);
    ASSERT_THAT(recorder->events, ::testing::Not(::testing::IsEmpty()));
    EXPECT_EQ(recorder->events.back().path, deepest + "/f.txt");
    EXPECT_EQ(recorder->events.back().size, 42u);
    // The entry of a path that long is described as well.
    Platform::TFindEntry entry;
    std::uint32_t error = 0;
    ASSERT_TRUE(Platform::systemFileSystem().describeEntry(deepest + "/f.txt", entry, error))
        << error;
    EXPECT_EQ(entry.size, 42u);
}

}  // namespace
}  // namespace Quendo::Testing
