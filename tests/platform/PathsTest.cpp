// Absolute paths against the working folder, which folders are drive roots, the
// kinds of paths, and the parts of path texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitingPipe.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::nativePath;
using Quendo::Testing::TTempDir;

// Known at compile time, yet the tests use it in a plain if, so the code of both branches must
// compile on each platform.
constexpr bool WINDOWS_PATHS = PATH_DELIMITER == '\\';

// relative, written in POSIX form, below the folder base.
std::string below(const std::string& base, const std::string& relative) {
    // Only relative is converted. base has to be in native form already and without a delimiter at
    // its end, since one is added here.
    return base + PATH_DELIMITER + nativePath(relative);
}

// Makes folder the working folder for the scope.
class TWorkingFolder {
public:
    // The old folder is stored by the initialiser, before the body changes it; the other way round
    // there would be nothing to go back to.
    explicit TWorkingFolder(const std::string& folder)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() { std::filesystem::current_path(FPrevious); }

private:
    std::filesystem::path FPrevious;
};

TEST(AbsolutePathTest, ResolvesAgainstWorkingFolderAndNormalises) {
    TTempDir temp;
    temp.makeFolder("work/sub");
    const std::string work = temp / "work";
    // Declared after temp and so destroyed before it: the process has left the folder by the time
    // temp goes.
    const TWorkingFolder cwd(work);
    struct TCase {
        std::string path;
        std::string expected;
    };
    // An empty path stays empty instead of becoming the working folder. A delimiter at the end
    // survives, doubled ones and "." vanish, and ".." takes back one part: "./sub/../Quendo" gives
    // work/Quendo, "../x" leaves work for temp/x. At the root ".." has nothing to take back, so
    // "/.." is "/".
    std::vector<TCase> cases = {
        {"", ""},
        {"Quendo", below(work, "Quendo")},
        {nativePath("Quendo/"), below(work, "Quendo/")},
        {nativePath("./sub/../Quendo"), below(work, "Quendo")},
        {nativePath("../x"), temp / "x"},
        {nativePath("/srv//quendo/./daten/"), nativePath("/srv/quendo/daten/")},
        {nativePath("/srv/quendo/../Quendo"), nativePath("/srv/Quendo")},
        {nativePath("/.."), nativePath("/")},
    };
    if (WINDOWS_PATHS) {
        // The working folder itself is named without a delimiter there; "/" is a
        // delimiter too, and a path from the drive's root lies on the working drive.
        cases.push_back({".", work});
        cases.push_back({"C:/srv/quendo/", "C:\\srv\\quendo\\"});
        // The first two characters of work are its drive letter and colon, which the expected path
        // has to share.
        cases.push_back({"\\srv", work.substr(0, 2) + "\\srv"});
    } else {
        cases.push_back({".", work + "/"});
        // The byte FF can't occur in UTF-8, so this fails if the path goes through a text
        // conversion.
        cases.push_back({"/srv/Gro\xC3\x9F/\xFF", "/srv/Gro\xC3\x9F/\xFF"});  // bytes kept
    }
    for (const auto& c : cases) EXPECT_EQ(absolutePath(c.path), c.expected) << c.path;
}

TEST(DriveRootTest, RootAndItsSpellingsAndLinks) {
    TTempDir temp;
    // The link's own path lies deep below the root, so it passes as a drive root only if the link
    // is resolved.
    Quendo::Testing::makeFolderLink(nativePath("/"), temp / "wurzel");
    temp.makeFolder("Quendo");
    const std::vector<std::string> roots =
        WINDOWS_PATHS ? std::vector<std::string>{"C:\\", "C:", "c:\\", "C:\\Windows\\.."}
                      : std::vector<std::string>{"/", "//", "/tmp/.."};
    for (const auto& root : roots) EXPECT_TRUE(isDriveRoot(root)) << root;
    EXPECT_TRUE(isDriveRoot(temp / "wurzel"));
    EXPECT_FALSE(isDriveRoot(temp / "Quendo"));
    // A missing folder and an empty path simply answer false.
    EXPECT_FALSE(isDriveRoot(temp / "fehlt"));
    EXPECT_FALSE(isDriveRoot(""));
}

TEST(PathKindTest, KindReasonAndResolvedPath) {
    TTempDir temp;
    temp.writeFile("real/file.txt");
    Quendo::Testing::makeFolderLink(temp / "real", temp / "alias");
    // Named, so that the pipe's object lives until the end of the test and not just for this
    // statement.
    const Quendo::Testing::TWaitingPipe pipe(temp.path());
    std::uint32_t error = 0;
    EXPECT_EQ(getPathKind(temp / "alias/file.txt", error), ePathKind::FILE);
    EXPECT_EQ(getPathKind(temp / "alias/gone.txt", error), ePathKind::MISSING);
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(getPathKind(temp / "real/file.txt/below", error), ePathKind::MISSING);
    // A regular file in the middle of a path is MISSING on both platforms, but only POSIX gives a
    // reason of its own for it.
    EXPECT_EQ(error, WINDOWS_PATHS ? ERROR_PATH_NOT_FOUND : ERROR_DIRECTORY);
    EXPECT_TRUE(isRegularFile(temp / "alias/file.txt"));
    EXPECT_FALSE(isRegularFile(temp / "alias"));
    EXPECT_FALSE(isRegularFile(pipe.path()));
    // The temporary folder may itself be reached through links, so the expected side is resolved
    // too before the rest is added.
    EXPECT_EQ(canonicalPath(temp / "alias/./file.txt"),
              below(canonicalPath(temp.path()), "real/file.txt"));
    EXPECT_EQ(canonicalPath(temp / "alias/gone.txt"), "");
}

TEST(PathTextTest, NameFolderAndNameWithoutExtension) {
    // The extension starts at the last dot of the name: "app.1.2.exe" gives "app.1.2", while the
    // dot in "kuvo.d" belongs to the folder and doesn't count. ".profile" is all extension and
    // leaves an empty stem. The folder loses its closing delimiter except at the root, and a bare
    // name has none.
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* stem;
    } cases[] = {
        {"/opt/kuvo/kuvo-online-check", "kuvo-online-check", "/opt/kuvo", "kuvo-online-check"},
        {"/opt/kuvo/app.1.2.exe", "app.1.2.exe", "/opt/kuvo", "app.1.2"},
        {"/opt/kuvo.d/app", "app", "/opt/kuvo.d", "app"},
        {"/.profile", ".profile", "/", ""},
        {"name", "name", "", "name"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string path = nativePath(c.path);
        EXPECT_EQ(nameOfPath(path), c.name) << path;
        EXPECT_EQ(folderOfPath(path), nativePath(c.folder)) << path;
        EXPECT_EQ(nameWithoutExtension(path), c.stem) << path;
    }
}

}  // namespace
