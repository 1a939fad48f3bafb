#pragma once
// How this system compares path texts. POSIX file names are case-sensitive, so
// two paths that differ only in letter case name different files; on systems with
// case-insensitive names an implementation compares without case.

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace Quendo::Platform {

// Whether a and b name the same path as written (no normalisation of delimiters).
bool samePathText(std::string_view a, std::string_view b) noexcept;
// Whether path begins with prefix (a plain text prefix, no delimiter check).
bool pathTextStartsWith(std::string_view path, std::string_view prefix) noexcept;

// Whether path is absolute as written: it begins with a delimiter, or on Windows with
// "/" or a drive letter, a colon and a delimiter ("\" or "/").
bool isAbsolutePathText(std::string_view path) noexcept;

// The file or folder name: the text after the last delimiter.
inline std::string_view nameOfPath(std::string_view path) noexcept {
    const auto cut = path.rfind(PATH_DELIMITER);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Whether path is written as the root of a drive: "/", or a drive letter with its
// colon and delimiter ("C:\\"). Such a root keeps its delimiter: without it "C:"
// would name the drive's current folder.
inline bool isRootText(std::string_view path) noexcept {
    if (PATH_DELIMITER == '/') return path == "/";
    return path.size() == 3 && path[1] == ':' && path[2] == PATH_DELIMITER;
}

// The path with one delimiter at its end ("" gives the root).
inline std::string withTrailingDelimiter(std::string path) {
    if (path.empty() || path.back() != PATH_DELIMITER) path += PATH_DELIMITER;
    return path;
}

// The file name without its extension (the part from the name's last ".").
inline std::string_view nameWithoutExtension(std::string_view path) noexcept {
    const std::string_view name = nameOfPath(path);
    return name.substr(0, name.rfind('.'));
}

// The folder part with its delimiter: the text up to and including the last
// delimiter; empty when there is no delimiter.
inline std::string_view folderWithDelimiter(std::string_view path) noexcept {
    const auto cut = path.rfind(PATH_DELIMITER);
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
}

// The folder part: the text before the last delimiter (the root keeps its
// delimiter); empty when there is no delimiter.
inline std::string_view folderOfPath(std::string_view path) noexcept {
    const auto cut = path.rfind(PATH_DELIMITER);
    if (cut == std::string_view::npos) return {};
    return path.substr(0, isRootText(path.substr(0, cut + 1)) ? cut + 1 : cut);
}

}  // namespace Quendo::Platform
