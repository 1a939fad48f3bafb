/*
 * Joins paths below the temporary folder and makes folders and files there through
 * std::filesystem, with the system's delimiter as the one difference between platforms.
 */
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/FileSystem.h"

namespace Quendo::Testing {

std::string TTempDir::operator/(const std::string& relative) const {
    std::string path = FPath + Platform::PATH_DELIMITER + relative;
    // The replacement starts behind FPath, which stays as it is; only the "/" of relative change.
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(FPath.size()), path.end(), '/',
                 Platform::PATH_DELIMITER);
    return path;
}

void TTempDir::makeFolder(const std::string& relative) const {
    std::filesystem::create_directories(std::filesystem::u8path(*this / relative));
}

void TTempDir::writeFile(const std::string& relative, unsigned long long size) const {
    const std::filesystem::path file = std::filesystem::u8path(*this / relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    std::error_code error;
    // If the stream above could not create the file, there is nothing to resize, and the error
    // from here reports it.
    std::filesystem::resize_file(file, size, error);
    if (error) throw std::runtime_error("cannot create " + (*this / relative));
}

}  // namespace Quendo::Testing
