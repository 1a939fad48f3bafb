/*
 * Checks the program's own path and folder as TADirectorys reports them, and how a trailing
 * delimiter is added. The expected file name is fixed, so these tests have to be built into the
 * program environment_tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/environment/ADirectorys.h"
#include "platform/FileSystem.h"
#include "tests/support/NativePath.h"

namespace {

using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::Windows::ADirectorys::TADirectorys;
using Quendo::Testing::nativePath;
using Quendo::Testing::programFileName;

TEST(ADirectorysTest, ModulePathWithFileIsThisTestProgram) {
    const std::filesystem::path path = TADirectorys::AGetModulePathWithFile();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), programFileName("environment_tests"));
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // The reported path is already resolved: no links and no dot parts remain in it.
    EXPECT_EQ(path, std::filesystem::canonical(path));
}

TEST(ADirectorysTest, ModulePathIsTheFolderWithTrailingDelimiter) {
    const std::string file = TADirectorys::AGetModulePathWithFile();
    const std::string folder = TADirectorys::AGetModulePath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), PATH_DELIMITER);
    // Folder and file name join without a separator between them, so the folder must end in
    // exactly one delimiter.
    EXPECT_EQ(folder + programFileName("environment_tests"), file);
}

// An empty path becomes a lone delimiter, and a root that already is one stays unchanged.
TEST(ADirectorysTest, IncludeTrailingPathDelimiterAddsOneOnlyWhenMissing) {
    const struct {
        std::string path;
        std::string withDelimiter;
    } cases[] = {
        {nativePath("/srv/quendo"), nativePath("/srv/quendo/")},
        {nativePath("/srv/quendo/"), nativePath("/srv/quendo/")},
        {nativePath("/"), nativePath("/")},
        {"", std::string(1, PATH_DELIMITER)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TADirectorys::includeTrailingPathDelimiter(c.path), c.withDelimiter) << c.path;
    }
}

}  // namespace
