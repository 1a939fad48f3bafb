#include "framework/environment/FileSearch.h"

#include <system_error>

#include "framework/environment/ADirectorys.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace Quendo::Common::Utils::Marker::FileSearch {
namespace {

using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Windows::ADirectorys::TADirectorys;

// The text before the last delimiter (a trailing delimiter counts); "/" for a
// top-level folder, empty for the root and for a text without delimiter.
std::string folderPart(const std::string& folder) {
    const auto last = folder.rfind(PATH_DELIMITER);
    if (last == std::string::npos) return {};
    if (last == 0) return folder.size() > 1 ? std::string(1, PATH_DELIMITER) : std::string();
    return folder.substr(0, last);
}

// text with each NUL written as "\0", so that messages are not cut short.
std::string printable(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '\0') {
            result += "\\0";
        } else {
            result += c;
        }
    }
    return result;
}

[[noreturn]] void raisePathError(const std::string& path, std::error_code error) {
    const std::system_error cause(error, "cannot look for the marker file '" + path + "'");
    throw EMarkerFileSearchException(std::string("Failed to find file: ") + cause.what(),
                                     std::make_exception_ptr(cause));
}

// Errors that lie in the path text rather than in the file system's state.
bool isPathError(std::error_code error) {
    return error == std::errc::filename_too_long || error == std::errc::invalid_argument ||
           error == std::errc::not_supported;
}

bool holdsFile(const std::string& folder, const std::string& fileName) {
    const std::string path = TADirectorys::includeTrailingPathDelimiter(folder) + fileName;
    std::uint32_t code = 0;
    switch (Quendo::Platform::getPathKind(path, code)) {
        case Quendo::Platform::ePathKind::FILE:
            return true;
        case Quendo::Platform::ePathKind::FOLDER:
            return false;
        case Quendo::Platform::ePathKind::MISSING:
            break;
    }
    const std::error_code error(Quendo::Platform::errnoFromWindowsError(code),
                                std::generic_category());
    if (isPathError(error)) raisePathError(path, error);
    return false;
}

}  // namespace

IOptional<std::string> findMarkerFile(const std::string& startFolder, const std::string& fileName,
                                      std::uint32_t maxLevels) {
    if (startFolder.empty()) throw EMarkerFileSearchException("path is empty");
    if (fileName.empty()) throw EMarkerFileSearchException("fileName is empty");
    // The system would read the texts only up to the NUL, a different path.
    if (startFolder.find('\0') != std::string::npos || fileName.find('\0') != std::string::npos) {
        raisePathError(printable(startFolder + PATH_DELIMITER + fileName),
                       std::make_error_code(std::errc::invalid_argument));
    }

    std::string folder = startFolder;
    const std::uint64_t looks = std::uint64_t{maxLevels} + 2;
    for (std::uint64_t look = 0; look < looks; ++look) {
        if (holdsFile(folder, fileName)) {
            return TOptional<std::string>::from(TADirectorys::includeTrailingPathDelimiter(folder));
        }
        folder = folderPart(folder);
        if (folder.empty()) break;
    }
    return TOptional<std::string>::empty();
}

}  // namespace Quendo::Common::Utils::Marker::FileSearch
