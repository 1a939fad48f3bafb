// The walker against real folder trees that each test generates (what only POSIX
// has: FilesystemWalkerPosixTest.cpp).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "framework/io/FilesystemWalker.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "tests/framework/io/WalkRecorder.h"
#include "tests/support/Links.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using Platform::FILE_ATTRIBUTE_DIRECTORY;
using Platform::FILE_ATTRIBUTE_HIDDEN;
using Platform::FILE_ATTRIBUTE_READONLY;
using Platform::FILE_ATTRIBUTE_REPARSE_POINT;
using Platform::PATH_DELIMITER;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
namespace fs = std::filesystem;

// The attribute bits the walk and the calculation look at; Windows reports others
// besides (archive).
std::uint32_t walkBits(std::uint32_t attributes) {
    return attributes &
           (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY |
            FILE_ATTRIBUTE_REPARSE_POINT | Platform::FILE_ATTRIBUTE_OFFLINE);
}

// text as a regular expression that matches it literally.
std::string literally(const std::string& text) {
    std::string pattern;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 &&
            std::isalnum(static_cast<unsigned char>(c)) == 0) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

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
    std::string root() const { return tmp.path() + PATH_DELIMITER; }

    TTempDir tmp;
};

TEST_F(WalkerTest, ReportsEveryEntryBreadthFirstWithDepthsSizesAndParents) {
    auto recorder = std::make_shared<TWalkRecorder>();
    ASSERT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), recorder));

    std::map<std::string, TVisitEvent> byPath;
    for (const auto& e : recorder->events) byPath.emplace(e.path, e);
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
        ASSERT_TRUE(byPath.contains(tmp / x.path));
        const auto& e = byPath.at(tmp / x.path);
        EXPECT_EQ(e.kind, x.kind);
        EXPECT_EQ(e.depthOrError, x.depth);
        EXPECT_EQ(e.parent, tmp / x.parent);
        if (x.kind == 'F') {
            EXPECT_EQ(e.size, x.size);
        }
    }

    // Breadth-first: a folder's entries come after all entries of its parent folder.
    auto position = [&](const std::string& rel) {
        const auto& ev = recorder->events;
        return std::find_if(ev.begin(), ev.end(),
                            [&](const auto& e) { return e.path == tmp / rel; }) -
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
        EXPECT_EQ(e.getMessage(), tmp / "missing/" + ": " +
                                      Platform::systemErrorMessage(Platform::ERROR_PATH_NOT_FOUND));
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
            return e.parent == tmp / "sub1/" ? FILE_VISIT_RESULT_SKIP_SIBLINGS
                                             : FILE_VISIT_RESULT_CONTINUE;
        });
        EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), rec));
        const auto files = rec->paths('F');
        EXPECT_EQ(std::count_if(rec->events.begin(), rec->events.end(),
                                [&](const auto& e) { return e.parent == tmp / "sub1/"; }),
                  1);
        EXPECT_THAT(files, ::testing::Contains(tmp / "sub2/e.bin"));
        EXPECT_THAT(files, ::testing::Not(::testing::Contains(tmp / "sub1/deep/d.txt")));
    }
}

TEST_F(WalkerTest, CollectsFilesAndFoldersByDepthAndFilter) {
    EXPECT_THAT(
        TFilesystemWalker::getFiles(tmp.path(), {}, 0, false).get(),
        UnorderedElementsAre(tmp / "a.txt", tmp / "B.TXT", tmp / ".hidden", tmp / "big.iso"));
    EXPECT_THAT(TFilesystemWalker::getDirectories(tmp.path(), {}, 0, false).get(),
                UnorderedElementsAre(tmp / "sub1", tmp / "sub2"));
    // Depth 1 enters sub1 and sub2 and collects (without entering) sub1/deep.
    EXPECT_THAT(TFilesystemWalker::getDirectories(tmp.path(), {}, 1, false).get(),
                UnorderedElementsAre(tmp / "sub1", tmp / "sub2", tmp / "sub1/deep"));
    EXPECT_EQ(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get().size(), 8u);

    auto onlyTxt = [](const IWin32FindData& d) { return d.getFilename().ends_with(".txt"); };
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), onlyTxt, DEPTH_UNLIMITED, false).get(),
                UnorderedElementsAre(tmp / "a.txt", tmp / "sub1/c.txt", tmp / "sub1/deep/d.txt",
                                     tmp / "sub2/a-hardlink.txt"));

    auto all = TFilesystemWalker::getFilesystemEntries<std::string>(
        tmp.path(), {}, DEPTH_UNLIMITED, false,
        TFilesystemWalker::stringFilesystemVisitorFactory());
    EXPECT_EQ(all.get().size(), 11u);
    EXPECT_THROW(TFilesystemWalker::getFilesystemEntries<std::string>(tmp.path(), {}, 0, false, {}),
                 Quendo::System::EArgumentNilException);
}

// A.TXT lies in a folder of its own: where names ignore case it would be a.txt.
TEST(WalkerPatternTest, MatchesAnywhereIgnoringCaseAndCopiesEntries) {
    TTempDir tmp;
    for (const char* name : {"a.txt", "xa.txt", "b/A.TXT", "a_txt", "b.txt", "a.txt.bak/inner"}) {
        tmp.writeFile(name, 2);
    }
    auto found =
        TFilesystemWalker::getFileDataMatching(tmp.path(), "a.txt", DEPTH_UNLIMITED, false);
    std::vector<std::string> paths;
    for (const auto& d : found.get()) {
        paths.push_back(d->getFilename());
        EXPECT_EQ(d->getFilesize(), 2u);  // an independent copy, read after the walk
        EXPECT_FALSE(d->isDirectory());
    }
    EXPECT_THAT(paths, UnorderedElementsAre(tmp / "a.txt", tmp / "xa.txt", tmp / "b/A.TXT",
                                            tmp / "a_txt", tmp / "a.txt.bak/inner"));

    // A pattern may anchor itself; case is still ignored.
    const std::string delimiter = literally(std::string(1, PATH_DELIMITER));
    const std::string anchored =
        "^" + literally(tmp.path()) + delimiter + "(B" + delimiter + ")?a\\.txt$";
    EXPECT_THAT(
        TFilesystemWalker::getFileDataMatching(tmp.path(), anchored, DEPTH_UNLIMITED, false).get(),
        ::testing::SizeIs(2));
    EXPECT_FALSE(TFilesystemWalker::getFileDataMatching(tmp.path(), "a(", DEPTH_UNLIMITED, false)
                     .isPresent());
}

// Names with characters that are escaped when shown, as far as this system's names
// can hold them: DEL and a C1 control everywhere, a line break and bytes that are
// no UTF-8 where a name may be any bytes.
TEST(WalkerAttributesTest, ReportsHiddenReadOnlyAndOddNamesVerbatim) {
    TTempDir tmp;
    std::vector<std::string> oddNames = {"del\x7F-name.txt", "c1\xC2\x9B-name.txt"};
    if (Platform::ANY_BYTE_IN_NAMES) {
        oddNames.insert(oddNames.end(), {"line\nbreak.txt", "bad\xff\xfe-name.txt"});
    }
    tmp.writeFile(".dot", 1);
    tmp.makeHidden(".dot");
    tmp.writeFile("ro.txt", 1);
    tmp.makeReadOnly("ro.txt");
    for (const auto& name : oddNames) tmp.writeFile(name, 1);

    auto found = TFilesystemWalker::getFileDataMatching(tmp.path(), ".", 0, false);
    std::map<std::string, std::uint32_t> attributes;
    for (const auto& d : found.get())
        attributes[d->getFilename()] = walkBits(d->getFileAttributes());
    ASSERT_EQ(attributes.size(), 2 + oddNames.size());
    EXPECT_EQ(attributes.at(tmp / ".dot"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(attributes.at(tmp / "ro.txt"), FILE_ATTRIBUTE_READONLY);
    for (const auto& name : oddNames) {
        SCOPED_TRACE(testing::PrintToString(name));
        ASSERT_TRUE(attributes.contains(tmp / name));
        EXPECT_EQ(attributes.at(tmp / name), 0u);
    }
    EXPECT_THAT(TFilesystemWalker::getFileDataMatching(tmp.path(), "-name\\.txt$", 0, false).get(),
                ::testing::SizeIs(Platform::ANY_BYTE_IN_NAMES ? 3 : 2));
}

class WalkerLinkTest : public ::testing::Test {
protected:
    // root/ real/ f.txt(4)   dir-link -> real   file-link -> real/f.txt   dangling -> nowhere
    // (the links to files only where the system's listings tell them: makeFileLink)
    void SetUp() override {
        tmp.writeFile("real/f.txt", 4);
        makeFolderLink(tmp / "real", tmp / "dir-link");
        fileLinks = makeFileLink(tmp / "real/f.txt", tmp / "file-link") &&
                    makeFileLink(tmp / "nowhere", tmp / "dangling");
    }
    // The files a walk that does not follow links finds.
    std::vector<std::string> unfollowedFiles() const {
        std::vector<std::string> files = {tmp / "real/f.txt"};
        if (fileLinks) files.insert(files.end(), {tmp / "file-link", tmp / "dangling"});
        return files;
    }
    TTempDir tmp;
    bool fileLinks = false;
};

TEST_F(WalkerLinkTest, LinksAreReparsePointsEnteredOnlyWhenFollowing) {
    auto entries = TFilesystemWalker::getFilesystemEntries<TFindDataRef>(
                       tmp.path(), {}, 0, false, TFilesystemWalker::dataFilesystemVisitorFactory())
                       .get();
    std::map<std::string, std::pair<std::uint32_t, std::uint64_t>> seen;
    for (const auto& d : entries)
        seen[d->getFilename()] = {walkBits(d->getFileAttributes()), d->getFilesize()};
    EXPECT_EQ(seen.at(tmp / "dir-link").first,
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    if (fileLinks) {
        EXPECT_EQ(seen.at(tmp / "file-link"),
                  std::make_pair(FILE_ATTRIBUTE_REPARSE_POINT, std::uint64_t{0}));
        EXPECT_EQ(seen.at(tmp / "dangling"),
                  std::make_pair(FILE_ATTRIBUTE_REPARSE_POINT, std::uint64_t{0}));
    }
    EXPECT_EQ(seen.at(tmp / "real").first, FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get(),
                UnorderedElementsAreArray(unfollowedFiles()));
    auto followed = unfollowedFiles();
    followed.push_back(tmp / "dir-link/f.txt");
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, true).get(),
                UnorderedElementsAreArray(followed));
}

TEST_F(WalkerLinkTest, FollowedLinkLoopIsReportedOnceAndEndsTheBranch) {
    makeFolderLink(tmp.path(), tmp / "real/back-to-root");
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
    EXPECT_THAT(TFilesystemWalker::getFiles(tmp.path(), {}, DEPTH_UNLIMITED, false).get(),
                UnorderedElementsAreArray(unfollowedFiles()));
}

// A chain of nested folders half again as long as the longest path the system takes
// in one call (3,072 folders, 6,144 characters on POSIX; 195 on Windows). Every
// folder is listed and reported with its full path.
TEST(WalkerDeepTreeTest, TreeDeeperThanThePathLimitIsWalkedWhole) {
    const int levels = static_cast<int>(systemPathLimit() * 3 / 4);
    TTempDir tmp;
    const std::string deepest = tmp.makeFolderChain("", "d", levels, "f.txt", 42);
    const std::string deepestFile = deepest + PATH_DELIMITER + "f.txt";
    ASSERT_GT(deepest.size(), systemPathLimit());
    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(tmp.path(), recorder));
    EXPECT_THAT(recorder->paths('X'), ::testing::IsEmpty());
    const auto folders = recorder->paths('D');
    ASSERT_EQ(folders.size(), static_cast<std::size_t>(levels));
    EXPECT_EQ(folders.back(), deepest);
    ASSERT_THAT(recorder->events, ::testing::Not(::testing::IsEmpty()));
    EXPECT_EQ(recorder->events.back().path, deepestFile);
    EXPECT_EQ(recorder->events.back().size, 42u);
    // The entry of a path that long is described as well.
    Platform::TFindEntry entry;
    std::uint32_t error = 0;
    ASSERT_TRUE(Platform::systemFileSystem().describeEntry(deepestFile, entry, error)) << error;
    EXPECT_EQ(entry.size, 42u);
}

}  // namespace
}  // namespace Quendo::Testing
