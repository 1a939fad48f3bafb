#pragma once
// Fixture paths written once in POSIX form ("/q/a.txt") for the builds of every
// system: on Windows an absolute one lies on drive C: and every "/" becomes "\"
// ("C:\q\a.txt"); elsewhere the text stays as it is. A text already in native
// form is returned unchanged, so helpers may convert what a test converted.

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace Quendo::Testing {

inline std::string nativePath(std::string_view path) {
    std::string native;
    if (Platform::PATH_DELIMITER != '/' && path.starts_with('/')) native = "C:";
    for (const char c : path) native += c == '/' ? Platform::PATH_DELIMITER : c;
    return native;
}

inline std::vector<std::string> nativePaths(const std::vector<std::string>& paths) {
    std::vector<std::string> native;
    for (const auto& path : paths) native.push_back(nativePath(path));
    return native;
}

// The file name of the program built as name ("name.exe" on Windows).
inline std::string programFileName(std::string_view name) {
    return std::string(name) + (Platform::PATH_DELIMITER == '\\' ? ".exe" : "");
}

}  // namespace Quendo::Testing
