/*
 * Makes and removes symbolic links through std::filesystem. Failed creation throws
 * filesystem_error, which derives from std::runtime_error, while failed removal comes back as
 * false.
 */
#include <filesystem>

#include "tests/support/Links.h"

namespace Quendo::Testing {

void makeFolderLink(const std::string& target, const std::string& link) {
    std::filesystem::create_directory_symlink(target, link);
}

bool removeFolderLink(const std::string& link) {
    std::error_code error;
    return std::filesystem::remove(link, error);
}

bool makeFileLink(const std::string& target, const std::string& link) {
    std::filesystem::create_symlink(target, link);
    return true;
}

}  // namespace Quendo::Testing
