// Windows: a uniquely named folder below the user's temporary folder, created with
// CreateDirectory's all-or-nothing semantics through std::filesystem.

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace Quendo::Testing {
namespace {

namespace fs = std::filesystem;

fs::path fromUtf8(const std::string& text) {
    // Through char8_t the bytes are taken as UTF-8; a plain std::string would be read in the
    // system's code page.
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

TTempDir::TTempDir() {
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("kuvo-test-" + std::to_string(random() % 100'000'000u));
        std::error_code error;
        // False both for a name already taken and for an error, so either leads to another random
        // name, up to 100 times.
        if (fs::create_directory(candidate, error)) {
            // The normal form has backslashes on Windows, whichever separator the base came with.
            FPath = toUtf8(candidate.lexically_normal());
            while (!FPath.empty() && (FPath.back() == '\\' || FPath.back() == '/'))
                FPath.pop_back();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(fromUtf8(FPath), ignored);
}

void TTempDir::makeFolder(const std::string& relative) const {
    // Makes missing parents too; a folder already there is no error.
    fs::create_directories(fromUtf8(*this / relative));
}

void TTempDir::writeFile(const std::string& relative, unsigned long long size) const {
    const fs::path file = fromUtf8(*this / relative);
    fs::create_directories(file.parent_path());
    // resize_file needs an existing file, so an empty one is made first; older content is dropped.
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    std::error_code error;
    fs::resize_file(file, size, error);
    if (error || !fs::exists(file)) throw std::runtime_error("cannot create " + toUtf8(file));
}

}  // namespace Quendo::Testing
