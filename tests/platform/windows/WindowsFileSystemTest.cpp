// The Windows file system as the walker sees it: listing and attributes, links and
// junctions never followed, paths beyond MAX_PATH, umlauts, folder identity and
// drive roots. Runs on Windows (in CI under wine).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Testing {
namespace {

namespace fs = std::filesystem;
using namespace Quendo::Platform;

// Each test gets an empty folder of its own below the system's temporary folder, removed again
// with everything in it when the test object goes.
class WindowsFileSystemTest : public ::testing::Test {
protected:
    WindowsFileSystemTest() {
        // The process number keeps test programs running at the same time apart. Windows reuses
        // such numbers, so whatever an earlier run left behind is removed first.
        root = fs::temp_directory_path() / ("kuvo-fs-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~WindowsFileSystemTest() override { fs::remove_all(root); }

    std::string path(const std::wstring& relative) const {
        // The functions under test take UTF-8. An empty relative gives the root folder with a
        // delimiter at its end.
        return Windows::toUtf8((root / relative).wstring());
    }
    void write(const std::wstring& relative, std::size_t size) const {
        const HANDLE file = ::CreateFileW((root / relative).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string bytes(size, 'x');
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
        ::CloseHandle(file);
    }
    // Reads a folder to its end and returns the entries by name, so the tests don't depend on the
    // order in which the system lists them.
    std::map<std::string, TFindEntry> list(const std::string& folder) const {
        std::uint32_t error = 0;
        auto listing = systemFileSystem().openListing(folder, error);
        EXPECT_NE(listing, nullptr) << error;
        std::map<std::string, TFindEntry> entries;
        // EXPECT_NE above records the failure but goes on, so null has to be caught here before it
        // is used.
        if (listing == nullptr) return entries;
        TFindEntry entry;
        while (listing->next(entry, error) == eListResult::ENTRY) entries[entry.name] = entry;
        EXPECT_TRUE(listing->close());
        return entries;
    }

    fs::path root;
};

TEST_F(WindowsFileSystemTest, ListsNamesSizesAndTheWindowsAttributes) {
    fs::create_directory(root / L"Ordner");
    write(L"Bericht \u00c4nderungen.txt", 1234);
    write(L"versteckt.dat", 10);
    // Becomes read-only below and is set back at the end of the test, since a plain delete refuses
    // read-only files.
    write(L"system.dat", 20);
    ::SetFileAttributesW((root / L"versteckt.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW((root / L"system.dat").c_str(),
                         FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);

    const auto entries = list(path(L"") + "\\");
    // One folder and three files: "." and ".." are not reported.
    ASSERT_EQ(entries.size(), 4u);
    // The name was written as UTF-16 and comes back as UTF-8, where U+00C4 is the two bytes C3 84.
    const TFindEntry& umlaut = entries.at("Bericht \xc3\x84nderungen.txt");
    EXPECT_EQ(umlaut.size, 1234u);
    EXPECT_EQ(umlaut.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(entries.at("Ordner").attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(entries.at("Ordner").size, 0u);
    EXPECT_NE(entries.at("versteckt.dat").attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(entries.at("system.dat").attributes & 0x04, 0u);  // system
    EXPECT_NE(entries.at("system.dat").attributes & FILE_ATTRIBUTE_READONLY, 0u);
    ::SetFileAttributesW((root / L"system.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileSystemTest, ListsLinksAndJunctionsAsReparsePointsWithoutFollowing) {
    fs::create_directories(root / L"Ziel" / L"innen");
    write(L"Ziel\\datei.txt", 5);
    // With an error code the call doesn't throw, so a system that doesn't let this user create
    // links skips the test instead of failing it.
    std::error_code ec;
    fs::create_directory_symlink(root / L"Ziel", root / L"Verkn\u00fcpfung", ec);
    if (ec) GTEST_SKIP() << "symbolic links are not available: " << ec.message();

    const auto entries = list(path(L""));
    const TFindEntry& link = entries.at(
        "Verkn\xc3\xbc"
        "pfung");
    // Both bits must be set: the link is reported as a folder and as a link at once, which lets a
    // caller tell it from a real folder.
    EXPECT_EQ(link.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    TFindEntry described;
    std::uint32_t error = 0;
    // Looking at the single entry has to agree with the listing and describe the link, not its
    // target.
    ASSERT_TRUE(systemFileSystem().describeEntry(path(L"Verkn\u00fcpfung"), described, error));
    EXPECT_NE(described.attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    // Resolving follows the link; the walker never does.
    EXPECT_TRUE(
        samePathText(canonicalPath(path(L"Verkn\u00fcpfung")), canonicalPath(path(L"Ziel"))));
}

TEST_F(WindowsFileSystemTest, ReachesPathsBeyondMaxPath) {
    std::vector<std::string> chain;
    std::string folder = path(L"");
    // Each round adds 29 characters, a delimiter and a name of 28, so 30 rounds add 870, far
    // beyond the 260 of MAX_PATH.
    for (int i = 0; i < 30; ++i) {
        folder += "\\Unterordner-mit-langem-Namen";
        // CreateDirectoryW takes a path of this length only in the extended form that longPath()
        // gives.
        ASSERT_TRUE(::CreateDirectoryW(Windows::longPath(folder).c_str(), nullptr));
        // Every level is remembered, because the folders have to be gone before the destructor's
        // remove_all() runs.
        chain.push_back(folder);
    }
    ASSERT_GT(folder.size(), 300u);
    EXPECT_EQ(getPathKind(folder), ePathKind::FOLDER);
    EXPECT_TRUE(list(folder + "\\").empty());
    EXPECT_EQ(list(path(L"")).count("Unterordner-mit-langem-Namen"), 1u);
    // Removed deepest first: std::filesystem cannot reach them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // RemoveDirectoryW deletes only empty folders, hence the reverse order.
        EXPECT_TRUE(::RemoveDirectoryW(Windows::longPath(*it).c_str()));
    }
}

TEST_F(WindowsFileSystemTest, KnowsAFolderByIdentityNotByPath) {
    fs::create_directory(root / L"A");
    std::uint32_t error = 0;
    // All three listings stay open together, so their identities are compared while each folder is
    // still held.
    const auto one = systemFileSystem().openListing(path(L"A"), error);
    const auto two = systemFileSystem().openListing(path(L"a\\"), error);  // names ignore case
    const auto other = systemFileSystem().openListing(path(L""), error);
    // Checked before the pointers are used below.
    ASSERT_TRUE(one && two && other);
    EXPECT_EQ(one->getIdentity(), two->getIdentity());
    EXPECT_NE(one->getIdentity(), other->getIdentity());
}

TEST_F(WindowsFileSystemTest, AnswersMissingAndWrongKindsWithTheirCodes) {
    write(L"datei.txt", 1);
    std::uint32_t error = 0;
    // A missing folder and a file in the place of a folder both give no listing; only the code
    // tells them apart.
    EXPECT_EQ(systemFileSystem().openListing(path(L"fehlt"), error), nullptr);
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(systemFileSystem().openListing(path(L"datei.txt"), error), nullptr);
    EXPECT_EQ(error, ERROR_DIRECTORY);
    // Here the parent is missing too, which gives the same kind and code as a missing last part.
    EXPECT_EQ(getPathKind(path(L"fehlt\\auch"), error), ePathKind::MISSING);
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(isRegularFile(path(L"datei.txt")));
    EXPECT_FALSE(isRegularFile(path(L"")));
}

TEST_F(WindowsFileSystemTest, DriveRootsAndPathText) {
    for (const char* drive : {"C:\\", "C:", "c:\\", "R:\\"})
        EXPECT_TRUE(isDriveRoot(drive)) << drive;
    // A folder below the root is no drive root, and neither is a digit in place of the drive
    // letter.
    for (const char* folder : {"C:\\windows", "1:\\"}) {
        EXPECT_FALSE(isDriveRoot(folder)) << folder;
    }
    EXPECT_FALSE(isDriveRoot(path(L"")));
    EXPECT_EQ(PATH_DELIMITER, '\\');
    EXPECT_TRUE(samePathText("C:\\Quendo\\Daten", "c:\\QUENDO\\daten"));
    EXPECT_FALSE(samePathText("C:\\Quendo\\\xc3\x84", "C:\\Quendo\\\xc3\xa4"));  // A to Z only
    EXPECT_TRUE(pathTextStartsWith("C:\\Quendo\\Daten", "c:\\quendo\\"));
    // "." disappears, "Daten" is taken back by "..", and the delimiter at the end is kept.
    EXPECT_EQ(absolutePath("C:\\Quendo\\.\\Daten\\..\\Basis\\"), "C:\\Quendo\\Basis\\");
}

TEST(WideTextTest, RoundTripsUtf8AndKeepsUnpairedSurrogates) {
    // Split in two because a hex escape takes every hex digit that follows: the "e" would
    // otherwise be read as part of \x9f.
    const std::string text =
        "Gr\xc3\xb6\xc3\x9f"
        "e \xf0\x9f\x98\x80";
    // U+1F600 lies beyond 16 bits, so its four bytes of UTF-8 become a surrogate pair, two units
    // of UTF-16.
    EXPECT_EQ(Windows::toWide(text), std::wstring(L"Gr\u00f6\u00dfe \U0001F600"));
    EXPECT_EQ(Windows::toUtf8(Windows::toWide(text)), text);
    // Windows allows file names with half a surrogate pair. Such a name must survive the way to
    // UTF-8 and back, or the file could no longer be opened.
    const std::wstring lone = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    EXPECT_EQ(Windows::toWide(Windows::toUtf8(lone)), lone);
    // A byte that is not UTF-8 becomes the replacement character U+FFFD, so this direction can
    // lose information.
    EXPECT_EQ(Windows::toWide("\xff"), std::wstring(1, static_cast<wchar_t>(0xFFFD)));
    EXPECT_EQ(Windows::longPath("C:\\a\\..\\b"), L"\\\\?\\C:\\b");
    EXPECT_EQ(Windows::longPath("\\\\server\\share\\x"), L"\\\\?\\UNC\\server\\share\\x");
}

}  // namespace
}  // namespace Quendo::Testing
