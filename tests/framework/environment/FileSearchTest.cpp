/*
 * Drives findMarkerFile over a generated folder tree and pins which folder it answers, how far it
 * climbs and how it fails. The fixture builds the tree, placeMarker puts a marker file into a
 * chosen folder, and folder() gives paths in the same form as the answers, so both compare as
 * plain strings. A start path with a trailing delimiter has its own folder looked at twice, so
 * with three levels the five looks end three folders up. failureOf and causeOf turn a raised
 * exception into a value that can be compared, and two tests outside the fixture climb to the real
 * root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "framework/environment/FileSearch.h"
#include "platform/FileSystem.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/SystemNames.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Common::Utils::Marker::FileSearch::EMarkerFileSearchException;
using Quendo::Common::Utils::Marker::FileSearch::findMarkerFile;
using Quendo::Platform::PATH_DELIMITER;
using Quendo::Testing::nativePath;
using Quendo::Testing::TTempDir;

constexpr const char* MARKER = "application.base.marker";

// A tree <tmp>/a/b/c/d; the program sits in d.
class FileSearchTest : public testing::Test {
protected:
    FileSearchTest() { FTmp.makeFolder("a/b/c/d"); }

    // <tmp>/relative with a trailing delimiter; <tmp>/ for an empty relative.
    std::string folder(const std::string& relative) const {
        return (relative.empty() ? FTmp.path() : FTmp / relative) + PATH_DELIMITER;
    }
    void placeMarker(const std::string& relative) const {
        // An empty relative uses the bare name, since joining would put a slash in front of it.
        FTmp.writeFile(relative.empty() ? MARKER : relative + "/" + MARKER);
    }

    TTempDir FTmp;
};

// The message of the EMarkerFileSearchException that f raises.
template <typename F>
std::string failureOf(F f) {
    // Other exception types pass through and fail the test; a call that just returns yields a text
    // that equals none of the expected messages.
    try {
        f();
    } catch (const EMarkerFileSearchException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST_F(FileSearchTest, EmptyArgumentsAreRefused) {
    EXPECT_EQ(failureOf([] { findMarkerFile("", MARKER, 3); }), "path is empty");
    EXPECT_EQ(failureOf([&] { findMarkerFile(folder("a"), "", 3); }), "fileName is empty");
    // With both arguments empty the path is the one reported, so it has to be checked before the
    // name.
    EXPECT_EQ(failureOf([] { findMarkerFile("", "", 3); }), "path is empty");
}

TEST_F(FileSearchTest, MarkerInTheStartFolderIsFound) {
    placeMarker("a/b/c/d");
    EXPECT_EQ(findMarkerFile(folder("a/b/c/d"), MARKER, 3).get(), folder("a/b/c/d"));
}

TEST_F(FileSearchTest, MarkerThreeLevelsAboveIsFound) {
    placeMarker("a");
    // The looks go d, d, c, b, a, so the marker is met on the last one.
    EXPECT_EQ(findMarkerFile(folder("a/b/c/d"), MARKER, 3).get(), folder("a"));
}

TEST_F(FileSearchTest, MarkerFourLevelsAboveIsNotFound) {
    placeMarker("");
    EXPECT_FALSE(findMarkerFile(folder("a/b/c/d"), MARKER, 3).isPresent());
}

TEST_F(FileSearchTest, NearestMarkerWins) {
    placeMarker("a");
    placeMarker("a/b/c");
    EXPECT_EQ(findMarkerFile(folder("a/b/c/d"), MARKER, 3).get(), folder("a/b/c"));
}

TEST_F(FileSearchTest, StartFolderWithoutTrailingDelimiterReachesOneFolderFurther) {
    // Without the trailing delimiter the start folder is looked at only once, so the
    // last of the five looks reaches the folder four levels above.
    placeMarker("");
    const std::string start = FTmp / "a/b/c/d";
    EXPECT_EQ(findMarkerFile(start, MARKER, 3).get(), folder(""));
}

TEST_F(FileSearchTest, ZeroLevelsLooksOnlyAtTheStartFolder) {
    placeMarker("a/b/c");
    // With zero levels even the direct parent c is out of reach.
    EXPECT_FALSE(findMarkerFile(folder("a/b/c/d"), MARKER, 0).isPresent());
    placeMarker("a/b/c/d");
    EXPECT_EQ(findMarkerFile(folder("a/b/c/d"), MARKER, 0).get(), folder("a/b/c/d"));
}

TEST_F(FileSearchTest, AFolderNamedLikeTheMarkerIsNoMarker) {
    FTmp.makeFolder(std::string("a/b/") + MARKER);
    EXPECT_FALSE(findMarkerFile(folder("a/b/c/d"), MARKER, 3).isPresent());
}

TEST_F(FileSearchTest, LinksAreFollowed) {
    FTmp.writeFile("elsewhere/target");
    FTmp.makeFolder("a/b");
    if (!Quendo::Testing::makeFileLink(FTmp / "elsewhere/target",
                                       FTmp / (std::string("a/b/") + MARKER)))
        GTEST_SKIP() << "this system lists a link to a file as the file itself";
    // The answer is the folder that holds the link, not the folder of its target.
    EXPECT_EQ(findMarkerFile(folder("a/b/c/d"), MARKER, 3).get(), folder("a/b"));
}

TEST_F(FileSearchTest, DanglingLinkIsNoMarker) {
    FTmp.makeFolder("a/b");
    if (!Quendo::Testing::makeFileLink(FTmp / "missing", FTmp / (std::string("a/b/") + MARKER)))
        GTEST_SKIP() << "this system leaves a dangling link out of its listings";
    EXPECT_FALSE(findMarkerFile(folder("a/b/c/d"), MARKER, 3).isPresent());
}

TEST_F(FileSearchTest, MissingStartFolderFindsWhatLiesAboveIt) {
    placeMarker("a");
    // A start folder that does not exist is no error: the climb passes gone and b and ends at a.
    EXPECT_EQ(findMarkerFile(folder("a/b/gone"), MARKER, 3).get(), folder("a"));
}

TEST(FileSearchRootTest, SearchGoesUpToTheRootAndAnswersItWithOneDelimiter) {
    // A file of the system below the root stands in for a marker there.
    EXPECT_EQ(findMarkerFile(nativePath("/kuvo-no-such-folder/x/"),
                             Quendo::Testing::FILE_BELOW_THE_ROOT, 3)
                  .get(),
              nativePath("/"));
}

TEST(FileSearchRootTest, SearchEndsAtTheRoot) {
    // 1000 levels far exceed the depth of these paths, so the climb has to end at the root and
    // report nothing found.
    EXPECT_FALSE(findMarkerFile("/", "kuvo-no-such-marker", 1000).isPresent());
    EXPECT_FALSE(findMarkerFile("/kuvo-no-such-folder", "kuvo-no-such-marker", 1000).isPresent());
}

// The inner exception of the EMarkerFileSearchException that f raises.
template <typename F>
std::error_code causeOf(F f, std::string& message) {
    // If nothing is raised, or the inner exception is no system_error, the result is an empty
    // error_code, which matches no errc the tests expect. The message is filled before the
    // rethrow, so it is set in the second case too.
    try {
        f();
    } catch (const EMarkerFileSearchException& e) {
        message = e.what();
        try {
            std::rethrow_exception(e.getInnerException());
        } catch (const std::system_error& cause) {
            return cause.code();
        } catch (...) {
        }
    }
    return {};
}

TEST_F(FileSearchTest, NulCharacterIsAPathError) {
    std::string message;
    // The explicit length keeps the NUL and the y; built from the bare literal, the string would
    // end after x.
    const std::string start = folder("a") + std::string("x\0y", 3);
    const std::error_code cause = causeOf([&] { findMarkerFile(start, MARKER, 3); }, message);
    EXPECT_EQ(cause, std::errc::invalid_argument);
    // rfind with position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(message.rfind("Failed to find file: ", 0), 0U) << message;
    EXPECT_NE(message.find(cause.message()), std::string::npos) << message;
    // The NUL has to appear as backslash and 0, because a raw one would end the text that what()
    // returns.
    EXPECT_NE(message.find("x\\0y"), std::string::npos) << message;

    const std::error_code inName =
        causeOf([&] { findMarkerFile(folder("a"), std::string("m\0", 2), 3); }, message);
    EXPECT_EQ(inName, std::errc::invalid_argument);
}

TEST_F(FileSearchTest, NameTooLongIsAPathError) {
    std::string message;
    // 300 characters exceed the 255 that common file systems allow for a single name.
    const std::string start = folder("a") + std::string(300, 'n') + PATH_DELIMITER;
    const std::error_code cause = causeOf([&] { findMarkerFile(start, MARKER, 3); }, message);
    EXPECT_EQ(cause, std::errc::filename_too_long);
    EXPECT_EQ(message.rfind("Failed to find file: ", 0), 0U) << message;
}

}  // namespace
