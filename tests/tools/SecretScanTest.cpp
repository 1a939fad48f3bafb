// The URL table's verification secret is in no built file and no source: every
// file below the build folder and the source folders is searched for the clear secret (as UTF-8 and
// as UTF-16 LE), which this test recovers in memory from the stored obfuscated form. Only the paths
// of files that hold it are reported, never the secret.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/security/Password.h"
#include "framework/security/Wipe.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string clearSecret() {
    return Quendo::Common::Utils::Encryption::Password::deobfuscatePassword(
        KUVO_URL_CONFIG_OBFUSCATED_SECRET, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
        KUVO_URL_CONFIG_DERIVATION_TEXT_2);
}

// The secret's ASCII letters as UTF-16 LE (the stored form is plain ASCII).
std::string utf16le(const std::string& text) {
    std::string wide;
    for (const char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// Whether the file holds any of the patterns; read in slices that overlap by the
// longest pattern, so that no occurrence is cut in two.
bool holdsAny(const fs::path& file, const std::vector<std::string>& patterns) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;  // vanished or unreadable: written by a test running beside this one
    std::size_t longest = 0;
    for (const auto& p : patterns) longest = std::max(longest, p.size());
    std::string window;
    std::vector<char> slice(1 << 20);
    while (in) {
        in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
        window.append(slice.data(), static_cast<std::size_t>(in.gcount()));
        for (const auto& p : patterns) {
            if (std::search(window.begin(), window.end(),
                            std::boyer_moore_horspool_searcher(p.begin(), p.end())) !=
                window.end()) {
                return true;
            }
        }
        if (window.size() > longest) window.erase(0, window.size() - longest);
    }
    return false;
}

std::vector<std::string> filesHolding(const fs::path& root,
                                      const std::vector<std::string>& patterns) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, error),
         end;
         it != end; it.increment(error)) {
        if (error) break;
        if (it->is_regular_file(error) && !it->is_symlink(error) &&
            holdsAny(it->path(), patterns)) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

TEST(SecretScanTest, TheClearSecretIsInNoBuiltFile) {
    std::string secret = clearSecret();
    const Quendo::System::Utils::Encryption::Wipe::TWipeOnExit wipeSecret(secret);
    ASSERT_GE(secret.size(), 8u);
    const std::vector<std::string> patterns = {secret, utf16le(secret)};

    // The search finds the secret where it is.
    const Quendo::Testing::TTempDir temp;
    std::ofstream(temp / "planted.bin", std::ios::binary)
        << "prefix" << utf16le(secret) << "suffix";
    EXPECT_EQ(filesHolding(temp.path(), patterns).size(), 1u);
    fs::remove(temp / "planted.bin");

    EXPECT_EQ(filesHolding(KUVO_BUILD_FOLDER, patterns), std::vector<std::string>{});
}

TEST(SecretScanTest, TheClearSecretIsInNoSource) {
    std::string secret = clearSecret();
    const Quendo::System::Utils::Encryption::Wipe::TWipeOnExit wipeSecret(secret);
    const std::vector<std::string> patterns = {secret, utf16le(secret)};
    const fs::path sources = KUVO_SOURCE_FOLDER;
    for (const char* folder : {"app", "bench", "calculation", "cli", "cmake", "framework",
                               "platform", "resources", "scripts", "tests", "tools"}) {
        EXPECT_EQ(filesHolding(sources / folder, patterns), std::vector<std::string>{}) << folder;
    }
    for (const char* file : {"CMakeLists.txt", "README.md"}) {
        EXPECT_FALSE(holdsAny(sources / file, patterns)) << file;
    }
}

}  // namespace
