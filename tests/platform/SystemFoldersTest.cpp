// XDG user folder settings, os-release and kernel versions, bounded file reads, the
// log folder of a user and of the administrator.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/LogFolder.h"
#include "platform/SmallFile.h"
#include "platform/posix/OsRelease.h"
#include "platform/posix/XdgUserDirs.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Platform::Posix::findOsReleaseValue;
using Quendo::Platform::Posix::findUserDir;
using Quendo::Platform::Posix::parseKernelVersion;
using Quendo::Testing::TTempDir;

TEST(XdgUserDirsTest, ValuesBelowHomeAbsoluteAndInvalid) {
    // Besides the plain form this holds blanks before the key and around "=", a line ending in CR
    // LF, escaped quotes, a key given twice and a key that merely begins with a known one.
    const std::string settings =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        "  XDG_DOWNLOAD_DIR = \"/srv/Downloads/\"\n"
        "XDG_MUSIC_DIR=\"$HOME/\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder und \\\"Fotos\\\"\"\r\n"
        "XDG_VIDEOS_DIR=\"Videos\"\n"                 // relative: not valid
        "XDG_TEMPLATES_DIR=\"$HOMEPATH/Vorlagen\"\n"  // another variable
        "XDG_DOCUMENTS_DIR=\"$HOME/Erstes\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Zweites\"\n"
        "XDG_PUBLICSHARE_DIRX=\"/srv/x\"\n";
    // A delimiter at the end is dropped, so "$HOME/" is the home folder itself. Of two lines for
    // one key the last wins: "Zweites", not "Erstes". "$HOMEPATH" must not be read as "$HOME"
    // followed by "PATH".
    const struct {
        const char* key;
        const char* expected;  // null: absent
    } cases[] = {
        {"XDG_DESKTOP_DIR", "/home/anna/Schreibtisch"},
        {"XDG_DOWNLOAD_DIR", "/srv/Downloads"},
        {"XDG_MUSIC_DIR", "/home/anna"},
        {"XDG_PICTURES_DIR", "/home/anna/Bilder und \"Fotos\""},
        {"XDG_VIDEOS_DIR", nullptr},
        {"XDG_TEMPLATES_DIR", nullptr},
        {"XDG_DOCUMENTS_DIR", "/home/anna/Zweites"},
        {"XDG_PUBLICSHARE_DIR", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = findUserDir(settings, c.key, "/home/anna");
        if (c.expected == nullptr) {
            EXPECT_FALSE(found.has_value()) << c.key << ": " << found.value_or("");
        } else {
            EXPECT_EQ(found.value_or("<absent>"), c.expected) << c.key;
        }
    }
    // With "/" as home, simply putting the two together would give "//Musik".
    EXPECT_EQ(findUserDir("XDG_MUSIC_DIR=\"$HOME/Musik\"", "XDG_MUSIC_DIR", "/").value_or(""),
              "/Musik");
}

TEST(OsReleaseTest, KernelVersions) {
    // Reading stops at the first part that is no number, and the parts from there on are 0:
    // "6.x.3" gives 6.0.0, not 6.0.3. A fourth number is ignored. 99999999999 doesn't fit 32 bits,
    // and the readable ".1.1" after it is dropped as well.
    const struct {
        const char* release;
        std::uint32_t major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153},
        {"4.19", 4, 19, 0},
        {"6.x.3", 6, 0, 0},
        {"", 0, 0, 0},
        {"99999999999.1.1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto v = parseKernelVersion(c.release);
        EXPECT_EQ(v.major, c.major) << c.release;
        EXPECT_EQ(v.minor, c.minor) << c.release;
        EXPECT_EQ(v.patch, c.patch) << c.release;
    }
}

TEST(OsReleaseTest, Values) {
    // Values may stand in double quotes, in single quotes or bare. A CR at the end doesn't belong
    // to the value, and a backslash before a quote or "$" is removed.
    const std::string text =
        "NAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID='12'\n"
        "ID=debian\r\n"
        "PRETTY_NAME=\"Debian \\\"Bookworm\\\" \\$x\"\n"
        "PRETTY_NAMES=nein\n";
    EXPECT_EQ(findOsReleaseValue(text, "NAME"), "Debian GNU/Linux");
    EXPECT_EQ(findOsReleaseValue(text, "VERSION_ID"), "12");
    EXPECT_EQ(findOsReleaseValue(text, "ID"), "debian");
    EXPECT_EQ(findOsReleaseValue(text, "PRETTY_NAME"), "Debian \"Bookworm\" $x");
    // VERSION is only the beginning of VERSION_ID, so the whole key must match. An absent key
    // gives an empty text.
    EXPECT_EQ(findOsReleaseValue(text, "VERSION"), "");
}

TEST(SmallFileTest, LimitFoldersAndPipes) {
    TTempDir dir;
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before it is read.
    std::ofstream(dir / "klein.ini") << "[A]\nx=1\n";
    dir.writeFile("gross.ini", 1001);
    std::string content;
    std::uint32_t error = 0;
    // The file has 8 bytes, 4 for each line, and the limit is inclusive: 8 reads it whole, while 7
    // fails instead of returning a shortened text.
    ASSERT_TRUE(readSmallFile(dir / "klein.ini", 8, content, error));
    EXPECT_EQ(content, "[A]\nx=1\n");
    EXPECT_FALSE(readSmallFile(dir / "klein.ini", 7, content, error));
    EXPECT_EQ(systemErrorMessage(error), "File too large");
    // One byte above and exactly at the limit again, with a larger file of 1001 bytes.
    EXPECT_FALSE(readSmallFile(dir / "gross.ini", 1000, content, error));
    EXPECT_TRUE(readSmallFile(dir / "gross.ini", 1001, content, error));
    EXPECT_EQ(content.size(), 1001u);
    // Endless devices stop at the limit.
    EXPECT_FALSE(readSmallFile("/dev/zero", 100000, content, error));
    // A folder is refused with a code of its own, different from that of a missing file.
    EXPECT_FALSE(readSmallFile(dir.path(), 100, content, error));
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(readSmallFile(dir / "fehlt.ini", 100, content, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    // A pipe without a writer does not keep the reader waiting.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Counts as success with empty content, not as an error.
    EXPECT_TRUE(readSmallFile(dir / "pipe", 100, content, error));
    EXPECT_EQ(content, "");
}

// logFolder() in a child process as user uid with the given environment (a null
// value: unset); the child answers through its exit status whether it got expected.
bool logFolderIs(uid_t uid, const char* stateHome, const char* home, const std::string& expected) {
    // The user and the environment are changed in the child alone. After setuid() to an ordinary
    // user the test process could not become root again for the cases that follow.
    const pid_t child = ::fork();
    if (child == 0) {
        // Status 2 marks a failed change of user and 1 a wrong folder; the caller gets false for
        // both. _exit() ends the child without running the exit handlers and flushing the buffers
        // it inherited from the test process.
        if (uid != ::geteuid() && ::setuid(uid) != 0) ::_exit(2);
        // The last argument makes setenv() replace a value inherited from the parent.
        stateHome != nullptr ? ::setenv("XDG_STATE_HOME", stateHome, 1)
                             : ::unsetenv("XDG_STATE_HOME");
        home != nullptr ? ::setenv("HOME", home, 1) : ::unsetenv("HOME");
        ::_exit(logFolder() == expected ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LogFolderTest, StateFolderOfAUserAndTheSystemsForTheAdministrator) {
    // Without root only the current user can be tried, so one case is checked before the rest is
    // skipped.
    if (::geteuid() != 0) {
        EXPECT_TRUE(logFolderIs(::geteuid(), "/srv/state/", "/home/anna", "/srv/state"));
        GTEST_SKIP() << "the administrator's folder and other users need root";
    }
    // Only an absolute XDG_STATE_HOME is used. When it is unset, empty or relative, the folder is
    // ".local/state" below HOME, without a doubled delimiter even if HOME ends in one.
    const struct {
        const char* stateHome;
        const char* home;
        const char* expected;
    } user[] = {
        {"/srv/state/", "/home/anna", "/srv/state"},
        {nullptr, "/home/anna/", "/home/anna/.local/state"},
        {"", "/home/anna", "/home/anna/.local/state"},
        {"relative/state", "/home/anna", "/home/anna/.local/state"},  // invalid: ignored
    };
    for (const auto& c : user) {
        // Any uid other than 0 would do to get the answer for an ordinary user.
        EXPECT_TRUE(logFolderIs(65534, c.stateHome, c.home, c.expected))
            << (c.stateHome ? c.stateHome : "(unset)");
    }
    // For root even a valid XDG_STATE_HOME is passed over.
    EXPECT_TRUE(logFolderIs(0, "/srv/state", "/root", "/var/log"));
}

}  // namespace
