/*
 * Tests the search that climbs from a start folder to the folder holding the marker file, and the
 * two forms of its answer: the path as reached from the start folder, and the resolved absolute
 * path. Most tests build a search on a temporary tree and count the provider calls, which shows
 * whether an answer was kept or searched anew. The last tests use the process-wide search, whose
 * provider is shared state and is reset after each of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/environment/FileSearch.h"
#include "framework/lang/Exceptions.h"
#include "platform/FileSystem.h"
#include "tests/support/Latch.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Common::Utils::Marker::ApplicationBase::APPLICATION_BASE_MARKER_FILE;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseSearch;
using Quendo::Common::Utils::Marker::FileSearch::EMarkerFileSearchException;
using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::EArgumentNilException;
using Quendo::System::Windows::ADirectorys::TADirectorys;
using Quendo::Testing::TTempDir;

// A tree <tmp>/a/b/c/d with the program in d. The search's provider answers the
// program folder and counts how often it was asked.
class ApplicationBaseTest : public testing::Test {
protected:
    ApplicationBaseTest() { FTmp.makeFolder("a/b/c/d"); }

    std::string folder(const std::string& relative) const {
        // Ends in a delimiter, as the search's answers do, so results can be compared as strings.
        return (relative.empty() ? FTmp.path() : FTmp / relative) + PATH_DELIMITER;
    }
    void placeMarker(const std::string& relative) const {
        // writeFile takes a path relative to the temporary folder, so that folder and one
        // delimiter are cut off again: "a" gives "<tmp>/a/", then "a/" plus the marker's name.
        FTmp.writeFile(folder(relative).substr(FTmp.path().size() + 1) +
                       APPLICATION_BASE_MARKER_FILE);
    }
    void removeMarker(const std::string& relative) const {
        std::filesystem::remove(folder(relative) + APPLICATION_BASE_MARKER_FILE);
    }
    static std::string canonicalFolder(const std::string& path) {
        // The folder must exist, because canonical throws for a missing path.
        return std::filesystem::canonical(path).string() + PATH_DELIMITER;
    }

    // A search whose program folder is start.
    TApplicationBaseSearch searchFrom(std::string start) {
        // The provider keeps its own copy of start but refers to the fixture for the counter, so
        // the search must not outlive the test.
        return TApplicationBaseSearch([this, start] {
            FProviderCalls.fetch_add(1);
            return start;
        });
    }

    TTempDir FTmp;
    // Atomic because the concurrent tests may call the provider from several threads.
    std::atomic<int> FProviderCalls{0};
};

TEST_F(ApplicationBaseTest, EmptyProviderIsRefused) {
    EXPECT_THROW(TApplicationBaseSearch({}), EArgumentNilException);
}

// From d the climb passes c and b and reaches a, the furthest level at which a marker still
// counts.
TEST_F(ApplicationBaseTest, MarkerThreeLevelsAboveTheProgramFolderIsTheBase) {
    placeMarker("a");
    auto search = searchFrom(folder("a/b/c/d"));
    EXPECT_EQ(search.getApplicationBase().get(), folder("a"));
    EXPECT_EQ(search.getApplicationBaseUNC().get(), canonicalFolder(folder("a")));
}

TEST_F(ApplicationBaseTest, UNCFormOfAResolvedLocalFolderIsTheSamePath) {
    placeMarker("a/b");
    auto search = searchFrom(canonicalFolder(folder("a/b/c/d")));
    EXPECT_EQ(search.getApplicationBaseUNC().get(), search.getApplicationBase().get());
}

// The marker lies in the temporary folder itself, one level above a and so out of reach from d.
TEST_F(ApplicationBaseTest, MarkerFourLevelsAboveIsNotFound) {
    placeMarker("");
    auto search = searchFrom(folder("a/b/c/d"));
    EXPECT_FALSE(search.getApplicationBase().isPresent());
    EXPECT_FALSE(search.getApplicationBaseUNC().isPresent());
}

TEST_F(ApplicationBaseTest, NotFoundIsSearchedAgainByTheNextCall) {
    auto search = searchFrom(folder("a/b/c/d"));
    EXPECT_FALSE(search.getApplicationBase().isPresent());
    EXPECT_FALSE(search.getApplicationBaseUNC().isPresent());
    // Each of the two failed calls asked the provider once; a missing base is not remembered.
    EXPECT_EQ(FProviderCalls.load(), 2);

    placeMarker("a/b");
    EXPECT_EQ(search.getApplicationBaseUNC().get(), canonicalFolder(folder("a/b")));
    EXPECT_EQ(search.getApplicationBase().get(), folder("a/b"));
    // One more search answered both forms: the UNC call found the base, and the plain call after
    // it reused that result.
    EXPECT_EQ(FProviderCalls.load(), 3);
}

TEST_F(ApplicationBaseTest, FoundBaseIsKeptForTheRestOfTheRun) {
    placeMarker("a/b/c");
    auto search = searchFrom(folder("a/b/c/d"));
    ASSERT_TRUE(search.getApplicationBase().isPresent());
    removeMarker("a/b/c");
    // A new search could no longer answer a/b/c, since its marker is gone and another one now lies
    // in the start folder. The unchanged answers below come from the first search, even the UNC
    // form, which is asked for here for the first time.
    placeMarker("a/b/c/d");
    EXPECT_EQ(search.getApplicationBase().get(), folder("a/b/c"));
    EXPECT_EQ(search.getApplicationBaseUNC().get(), canonicalFolder(folder("a/b/c")));
    EXPECT_EQ(FProviderCalls.load(), 1);
}

TEST_F(ApplicationBaseTest, UNCFormResolvesLinks) {
    placeMarker("a");
    Quendo::Testing::makeFolderLink(FTmp / "a", FTmp / "link");
    auto search = searchFrom(folder("link/b/c/d"));
    // The plain form keeps the link as it was spelled in the start folder; only the UNC form leads
    // to a.
    EXPECT_EQ(search.getApplicationBase().get(), folder("link"));
    EXPECT_EQ(search.getApplicationBaseUNC().get(), canonicalFolder(folder("a")));
}

// The working folder is folder while the object lives.
class TWorkingFolder {
public:
    // FPrevious is initialised before this body runs, so it holds the folder that was current
    // before the change. The working folder belongs to the whole process, not to one thread.
    explicit TWorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
    ~TWorkingFolder() { std::filesystem::current_path(FPrevious); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    std::filesystem::path FPrevious = std::filesystem::current_path();
};

TEST_F(ApplicationBaseTest, UNCFormOfARelativeFolderIsAbsolute) {
    placeMarker("a/b");
    // Inside the tree: on Windows no relative path leads from one drive to another.
    const TWorkingFolder inTheTree(FTmp / "a");
    const std::string relative = Quendo::Testing::nativePath("b/c/d/");
    auto search = searchFrom(relative);
    const std::string base = search.getApplicationBase().get();
    EXPECT_TRUE(std::filesystem::path(base).is_relative()) << base;
    // A relative base is resolved against the working folder, so this comparison holds only while
    // inTheTree lives. Here the working folder is a, and the base found from b/c/d/ names b.
    EXPECT_EQ(canonicalFolder(base), canonicalFolder(folder("a/b")));
    EXPECT_EQ(search.getApplicationBaseUNC().get(), canonicalFolder(folder("a/b")));
}

TEST_F(ApplicationBaseTest, FailedSearchRaisesAndIsRetried) {
    placeMarker("a");
    std::atomic<bool> known{false};
    // Until known is set the provider answers an empty path. That counts as a failure and raises,
    // unlike a missing marker, which gives an empty optional.
    TApplicationBaseSearch search([&] { return known.load() ? folder("a/b") : std::string(); });
    try {
        search.getApplicationBase();
        FAIL() << "EMarkerFileSearchException expected";
    } catch (const EMarkerFileSearchException& e) {
        EXPECT_STREQ(e.what(), "path is empty");
    }
    known.store(true);
    // The failure was not kept: the same search asks its provider again and finds the marker one
    // level above a/b.
    EXPECT_EQ(search.getApplicationBase().get(), folder("a"));
}

TEST_F(ApplicationBaseTest, ConcurrentCallersSearchOnceAndAgree) {
    placeMarker("a/b");
    auto search = searchFrom(folder("a/b/c/d"));
    constexpr int THREADS = 8;
    Quendo::Testing::TLatch start(THREADS);
    // Sized before the threads start, so each thread writes its own element and nothing is
    // reallocated meanwhile.
    std::vector<std::string> bases(THREADS);
    std::vector<std::string> uncs(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            // Holds every thread until all eight have arrived, so that their first calls are
            // likely to overlap.
            start.arrive_and_wait();
            // A missing base becomes an empty string, which the comparisons after the joins
            // reject.
            bases[t] = search.getApplicationBase().orElse("");
            uncs[t] = search.getApplicationBaseUNC().orElse("");
        });
    }
    for (auto& thread : threads) thread.join();
    // Sixteen calls, two from each thread, share a single search.
    EXPECT_EQ(FProviderCalls.load(), 1);
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(bases[t], folder("a/b"));
        EXPECT_EQ(uncs[t], canonicalFolder(folder("a/b")));
    }
}

TEST_F(ApplicationBaseTest, ConcurrentCallersWithoutMarkerAllSearch) {
    auto search = searchFrom(folder("a/b/c/d"));
    constexpr int THREADS = 8;
    Quendo::Testing::TLatch start(THREADS);
    std::atomic<int> present{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            if (search.getApplicationBase().isPresent()) present.fetch_add(1);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(present.load(), 0);
    // A failed search is not shared with callers that were waiting: eight threads with one call
    // each make eight searches.
    EXPECT_EQ(FProviderCalls.load(), THREADS);
}

// Puts the process-wide search back on the program's folder when a test ends.
class TRestoreProcessSearch {
public:
    TRestoreProcessSearch() = default;
    // An empty provider is accepted here, unlike in the constructor of TApplicationBaseSearch, and
    // selects the program's folder.
    ~TRestoreProcessSearch() { TApplicationBaseMarker::setStartFolderProvider({}); }
    TRestoreProcessSearch(const TRestoreProcessSearch&) = delete;
    TRestoreProcessSearch& operator=(const TRestoreProcessSearch&) = delete;
};

TEST_F(ApplicationBaseTest, ProcessWideSearchCanStartFromAFolderOfTheTest) {
    // Destroyed before the fixture, also when an assertion leaves the test early, so no provider
    // that refers to the fixture stays installed.
    const TRestoreProcessSearch restore;
    placeMarker("a/b");
    TApplicationBaseMarker::setStartFolderProvider([this] { return folder("a/b/c/d"); });
    EXPECT_EQ(TApplicationBaseMarker::getApplicationBase().get(), folder("a/b"));
    EXPECT_EQ(TApplicationBaseMarker::getApplicationBaseUNC().get(),
              canonicalFolder(folder("a/b")));

    // A new provider forgets what the previous search found.
    TApplicationBaseMarker::setStartFolderProvider([this] { return folder("a/b/c/d"); });
    removeMarker("a/b");
    placeMarker("a/b/c");
    EXPECT_EQ(TApplicationBaseMarker::getApplicationBase().get(), folder("a/b/c"));
}

TEST_F(ApplicationBaseTest, ProcessWideSearchStartsFromTheProgramFolder) {
    const TRestoreProcessSearch restore;
    TApplicationBaseMarker::setStartFolderProvider({});
    // An independent search from the program's folder supplies the expected value. The optionals
    // are compared without get() because the test places no marker near the program.
    TApplicationBaseSearch expected([] { return TADirectorys::AGetModulePath(); });
    EXPECT_TRUE(
        TApplicationBaseMarker::getApplicationBase().equalsOptional(expected.getApplicationBase()));
    EXPECT_TRUE(TApplicationBaseMarker::getApplicationBaseUNC().equalsOptional(
        expected.getApplicationBaseUNC()));
}

}  // namespace
