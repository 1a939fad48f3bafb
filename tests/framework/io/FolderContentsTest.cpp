// A folder's contents tell whether every name is one a folder may hold, so that the
// calculation may decide its files by name: the system's listings promise it, the
// names of a listing that does not are looked at one by one.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "framework/io/FolderPrefetcher.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/NativePath.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using Quendo::System::IO::FolderPrefetcher::TFolderContents;

TFolderContents read(const Platform::IFileSystem& fs, const std::string& folder) {
    TFolderContents contents;
    contents.prefix = folder;
    const std::atomic<bool> stop{false};
    contents.read(fs, stop);
    return contents;
}

TEST(FolderContentsTest, TellsWhetherEveryNameIsPlain) {
    TTempDir tmp;
    tmp.writeFile("a.txt");
    tmp.writeFile("sub/b.txt");
    const auto system = read(Platform::systemFileSystem(), tmp.path() + Platform::PATH_DELIMITER);
    EXPECT_EQ(system.items.size(), 2u);
    EXPECT_TRUE(system.plainNames);

    TFakeFileSystem fake;
    fake.addFile("/w/plain/a.txt", 1);
    fake.addFile("/w/plain/b", 1);
    fake.addFile("/w/nul/a.txt", 1);
    fake.addFile(std::string("/w/nul/a\0b", 10), 1);
    EXPECT_TRUE(read(fake, nativePath("/w/plain/")).plainNames);
    const auto withNul = read(fake, nativePath("/w/nul/"));
    EXPECT_EQ(withNul.items.size(), 2u);
    EXPECT_FALSE(withNul.plainNames);
    EXPECT_FALSE(read(fake, nativePath("/w/missing/")).plainNames);
}

}  // namespace
}  // namespace Quendo::Testing
