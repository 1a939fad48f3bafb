/*
 * Checks the helpers that report where the running program lies and that close a folder path with
 * a delimiter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/environment/ADirectorys.h"

namespace {

using Quendo::System::Windows::ADirectorys::TADirectorys;

TEST(ADirectorysTest, ModulePathWithFileIsThisTestProgram) {
    const std::filesystem::path path = TADirectorys::AGetModulePathWithFile();
    EXPECT_TRUE(path.is_absolute()) << path;
    // The name is that of the test executable, so renaming the build target breaks this check and
    // the concatenation in the next test.
    EXPECT_EQ(path.filename(), "environment_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // Equality with the canonical form shows that no link, dot or dot-dot part is left in the
    // answer.
    EXPECT_EQ(path, std::filesystem::canonical(path));
}

TEST(ADirectorysTest, ModulePathIsTheFolderWithTrailingDelimiter) {
    const std::string file = TADirectorys::AGetModulePathWithFile();
    const std::string folder = TADirectorys::AGetModulePath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder + "environment_tests", file);
}

TEST(ADirectorysTest, IncludeTrailingPathDelimiterAddsOneOnlyWhenMissing) {
    EXPECT_EQ(TADirectorys::includeTrailingPathDelimiter("/srv/quendo"), "/srv/quendo/");
    EXPECT_EQ(TADirectorys::includeTrailingPathDelimiter("/srv/quendo/"), "/srv/quendo/");
    EXPECT_EQ(TADirectorys::includeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(TADirectorys::includeTrailingPathDelimiter(""), "/");
}

}  // namespace
