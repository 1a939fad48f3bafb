// The known folders of the XDG user-folder settings, from a generated home folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "framework/environment/KnownFolders.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::eKnownFolder;
using Quendo::System::IO::KnownFolders::getKnownFolderPath;
using Quendo::Testing::TTempDir;

// Known folders with HOME and XDG_CONFIG_HOME pointing into a generated tree; the
// variables are restored afterwards.
class KnownFoldersTest : public testing::Test {
protected:
    KnownFoldersTest() : FHome(save("HOME")), FConfig(save("XDG_CONFIG_HOME")) {
        ::setenv("HOME", FTmp.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (FTmp / "config").c_str(), 1);
    }
    ~KnownFoldersTest() override {
        restore("HOME", FHome);
        restore("XDG_CONFIG_HOME", FConfig);
    }
    static std::optional<std::string> save(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    TTempDir FTmp;
    std::optional<std::string> FHome;
    std::optional<std::string> FConfig;
};

TEST_F(KnownFoldersTest, UserFoldersAndTheirDefaults) {
    const std::string home = FTmp.path();
    FTmp.makeFolder("config");
    std::ofstream(FTmp / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                                     "XDG_DESKTOP_DIR=\"/srv/Schreibtisch\"\n"
                                                     "XDG_MUSIC_DIR=\"Musik\"\n";
    const struct {
        eKnownFolder folder;
        std::string expected;
    } cases[] = {
        {eKnownFolder::PICTURES, home + "/Bilder"},
        {eKnownFolder::DESKTOP, "/srv/Schreibtisch"},
        {eKnownFolder::DOCUMENTS, home + "/Documents"},
        {eKnownFolder::DOWNLOADS, home + "/Downloads"},
        {eKnownFolder::MUSIC, home + "/Music"},  // not valid in the file
        {eKnownFolder::VIDEOS, home + "/Videos"},
    };
    for (const auto& c : cases) EXPECT_EQ(getKnownFolderPath(c.folder), c.expected);

    // Without the settings file every folder is in its usual place; a relative
    // XDG_CONFIG_HOME is no settings folder.
    ::setenv("XDG_CONFIG_HOME", "config", 1);
    EXPECT_EQ(getKnownFolderPath(eKnownFolder::PICTURES), home + "/Pictures");
    ::setenv("HOME", (home + "/").c_str(), 1);
    EXPECT_EQ(getKnownFolderPath(eKnownFolder::MUSIC), home + "/Music");
}

}  // namespace
