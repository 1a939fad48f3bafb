// The walker's handling of failures that a real disk cannot show on demand,
// against an in-memory file system.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "framework/io/FilesystemWalker.h"
#include "platform/ErrorCodes.h"
#include "tests/framework/io/WalkRecorder.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/NativePath.h"

namespace Quendo::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Seven entries lie below /r: five files and the folders a and b. The counts in the tests start
// from these numbers. Paths are given to the fake with slashes, while the walker gets and reports
// them in native form.
class WalkerFailureTest : public ::testing::Test {
protected:
    // /r/ top.txt  a/ a1.txt a2.txt a3.txt  b/ b1.txt
    void SetUp() override {
        fake.addFolder("/r");
        fake.addFile("/r/top.txt", 1);
        // The folder is not added separately; it comes into being with its first file.
        fake.addFile("/r/a/a1.txt", 2);
        fake.addFile("/r/a/a2.txt", 3);
        fake.addFile("/r/a/a3.txt", 4);
        fake.addFile("/r/b/b1.txt", 5);
    }
    // Walks the tree with a recorder that lets it go on, and checks the walker's result and that
    // no listing stayed open. Tests that go through here thus check the closing after their
    // failure as well.
    std::vector<TVisitEvent> walk(bool expectedResult = true) {
        auto recorder = std::make_shared<TWalkRecorder>();
        EXPECT_EQ(TFilesystemWalker::walkFileTree(nativePath("/r"), recorder, fake),
                  expectedResult);
        EXPECT_EQ(fake.openListings(), 0);
        return recorder->events;
    }
    // Turns failure events into "path#error", so that one matcher checks both. For events of kind
    // 'X' depthOrError holds the error code; for the other kinds it is the depth.
    static std::vector<std::string> failures(const std::vector<TVisitEvent>& events) {
        std::vector<std::string> result;
        for (const auto& e : events) {
            if (e.kind == 'X') result.push_back(e.path + "#" + std::to_string(e.depthOrError));
        }
        return result;
    }
    static std::size_t files(const std::vector<TVisitEvent>& events) {
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.kind == 'F'; });
    }
    TFakeFileSystem fake;
};

TEST_F(WalkerFailureTest, FolderThatVanishedIsReportedAndTheWalkGoesOn) {
    fake.failOpen("/r/a", Platform::ERROR_PATH_NOT_FOUND);
    const auto events = walk();
    // A folder that could not be opened is named with a trailing delimiter, followed by the error
    // code 3.
    EXPECT_THAT(failures(events), ElementsAre(nativePath("/r/a/") + "#3"));
    EXPECT_EQ(files(events), 2u);  // top.txt and b1.txt

    try {
        // The same failure through a ready-made collector: it raises instead of returning a list
        // that lacks the files of /r/a.
        TFilesystemWalker::getFiles(nativePath("/r"), {}, DEPTH_UNLIMITED, false, fake);
        FAIL() << "expected EInOutError";
    } catch (const Quendo::System::EInOutError& e) {
        EXPECT_EQ(e.getMessage(), nativePath("/r/a/") + ": " +
                                      Platform::systemErrorMessage(Platform::ERROR_PATH_NOT_FOUND));
    }
}

// Unlike the missing folder above, a denied one raises nothing: the three files of /r/a are simply
// absent from the result.
TEST_F(WalkerFailureTest, AccessDeniedIsPassedOverByTheReadyMadeVisitors) {
    fake.failOpen("/r/a", Platform::ERROR_ACCESS_DENIED);
    EXPECT_THAT(
        TFilesystemWalker::getFiles(nativePath("/r"), {}, DEPTH_UNLIMITED, false, fake).get(),
        UnorderedElementsAre(nativePath("/r/top.txt"), nativePath("/r/b/b1.txt")));
}

TEST_F(WalkerFailureTest, BrokenListingEndsOnlyThatFolder) {
    // The listing gives one entry and then breaks, so a1.txt is still reported while a2.txt and
    // a3.txt are lost.
    fake.failListingAfter("/r/a", 1, Platform::ERROR_IO_DEVICE);
    const auto events = walk();
    // The error belongs to the listing and not to an entry, so the path is empty and nothing
    // stands before the "#".
    EXPECT_THAT(failures(events), ElementsAre("#1117"));
    EXPECT_EQ(files(events), 3u);  // top.txt, a1.txt, b1.txt
}

TEST_F(WalkerFailureTest, EntryWhoseDetailsCannotBeReadIsReportedWithItsPath) {
    fake.failEntry("/r/a/a2.txt", Platform::ERROR_ACCESS_DENIED);
    const auto events = walk();
    // The path has no trailing delimiter here, as it names an entry and not a folder to be opened.
    EXPECT_THAT(failures(events), ElementsAre(nativePath("/r/a/a2.txt") + "#5"));
    // Five files less the unreadable one: the listing goes on with a3.txt after it.
    EXPECT_EQ(files(events), 4u);
}

TEST_F(WalkerFailureTest, FailedCloseMakesTheResultFalseButTheWalkGoesOn) {
    fake.failClose("/r/a");
    // All five files are reported, because closing comes after the entries were read. The failure
    // shows in the walker's result alone, hence the false.
    EXPECT_EQ(files(walk(false)), 5u);
}

TEST_F(WalkerFailureTest, TerminateFromOnVisitFailedEndsTheWalk) {
    fake.failOpen("/r/a", Platform::ERROR_IO_DEVICE);
    // The recorder takes a function that decides the answer to each event; here a failure ends the
    // walk.
    auto visitor = std::make_shared<TWalkRecorder>([](const TVisitEvent& e) {
        return e.kind == 'X' ? FILE_VISIT_RESULT_TERMINATE : FILE_VISIT_RESULT_CONTINUE;
    });
    EXPECT_FALSE(TFilesystemWalker::walkFileTree(nativePath("/r"), visitor, fake));
    // The root's own entries come before any sub-folder, so top.txt is already reported. After the
    // failure of /r/a the walk stops, and b1.txt is not reached.
    EXPECT_EQ(visitor->paths('F'), std::vector<std::string>{nativePath("/r/top.txt")});
}

TEST_F(WalkerFailureTest, VisitorExceptionPassesThroughAndClosesTheListing) {
    auto visitor = std::make_shared<TAnonymousFileVisitor>(
        DEPTH_UNLIMITED, false,
        [](const IWin32FindData& d) -> eFILE_VISIT_RESULT {
            // Thrown from inside the walk while the listing of /r/a is open, which is the state
            // the clean-up has to cope with.
            if (d.getFilename() == nativePath("/r/a/a2.txt"))
                throw std::runtime_error("visitor failed");
            return FILE_VISIT_RESULT_CONTINUE;
        },
        nullptr, nullptr);
    EXPECT_THROW(TFilesystemWalker::walkFileTree(nativePath("/r"), visitor, fake),
                 std::runtime_error);
    // Checked after the exception has left the walker, so the listing must have been closed while
    // it unwound.
    EXPECT_EQ(fake.openListings(), 0);
}

TEST_F(WalkerFailureTest, DotEntriesAreNeverReported) {
    fake.addFolder("/r/.");
    fake.addFolder("/r/..");
    // The two added folders would make the count 9. Entering them would also lead back to /r or
    // above it.
    EXPECT_EQ(walk().size(), 7u);  // 5 files, folders a and b
}

TEST_F(WalkerFailureTest, LinkBackToAnAncestorIsListedOnce) {
    fake.addFolderLink("/r/b/loop", "/r");
    // Follows links, so the walk meets /r again through /r/b/loop. It must recognise the ancestor
    // and report an error instead of descending without end.
    auto follow = std::make_shared<TAnonymousFileVisitor>(
        DEPTH_UNLIMITED, true, nullptr, nullptr, [](const std::string& path, std::uint32_t error) {
            EXPECT_EQ(path, nativePath("/r/b/loop/"));
            EXPECT_EQ(error, Platform::ERROR_CANT_RESOLVE_FILENAME);
            return FILE_VISIT_RESULT_CONTINUE;
        });
    // A loop is handed to the visitor as a failure but does not turn the walk's result to false.
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/r"), follow, fake));
    // Without following, the link is collected as a folder and not entered, so it appears once
    // beside a and b.
    EXPECT_THAT(
        TFilesystemWalker::getDirectories(nativePath("/r"), {}, DEPTH_UNLIMITED, false, fake).get(),
        UnorderedElementsAre(nativePath("/r/a"), nativePath("/r/b"), nativePath("/r/b/loop")));
}

// Walks that share a record of the folders they listed list each folder once,
// also when a later walk reaches it under another path; passing one over is no
// failure.
TEST_F(WalkerFailureTest, FolderGateListsEachFolderOnceAcrossWalks) {
    fake.addFolderLink("/s/alias", "/r/a");
    fake.addFile("/s/s1.txt", 6);
    std::set<std::uint64_t> listed;
    // insert tells in second whether the inode was new: true lets the walker list the folder,
    // false makes it pass over it. The set outlives the three walks, which is what connects them.
    const TFolderGate once = [&](const Platform::TFolderIdentity& folder) {
        return listed.insert(folder.inode).second;
    };
    auto first = std::make_shared<TWalkRecorder>();
    // The gate is asked for the starting folder, too, so /r/a is on record after this walk.
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/r/a"), first, fake, once));
    EXPECT_EQ(first->paths('F').size(), 3u);

    auto again = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/s/alias"), again, fake, once));
    // The alias leads to the recorded folder, so its start is refused. No event of any kind is
    // reported, and the walk still returns true.
    EXPECT_TRUE(again->events.empty());

    auto recorder = std::make_shared<TWalkRecorder>();
    EXPECT_TRUE(TFilesystemWalker::walkFileTree(nativePath("/r"), recorder, fake, once));
    EXPECT_THAT(recorder->paths('F'),
                UnorderedElementsAre(nativePath("/r/top.txt"), nativePath("/r/b/b1.txt")));
    // The gate governs listing, not reporting: /r/a still appears as an entry of /r, while its
    // three files are left out.
    EXPECT_THAT(recorder->paths('D'), UnorderedElementsAre(nativePath("/r/a"), nativePath("/r/b")));
    EXPECT_THAT(failures(recorder->events), ElementsAre());
    EXPECT_EQ(fake.openListings(), 0);
}

}  // namespace
}  // namespace Quendo::Testing
