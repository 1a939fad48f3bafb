#pragma once
// Paths in fixtures and expectations written once for every system: "/srv/quendo/a.txt"
// is that path on POSIX and "C:\srv\quendo\a.txt" on Windows, so a test states the
// same expectation on both.

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace Quendo::Testing {

// path with each "/" turned into the system's delimiter; an absolute path ("/...")
// lies on drive C: on Windows.
inline std::string nativePath(std::string_view path) {
    std::string native(path);
    for (char& c : native) {
        if (c == '/') c = Platform::PATH_DELIMITER;
    }
    if (Platform::PATH_DELIMITER == '\\' && path.starts_with('/')) native.insert(0, "C:");
    return native;
}

// The file name of the program built as name ("name.exe" on Windows).
inline std::string programFileName(std::string_view name) {
    return std::string(name) + (Platform::PATH_DELIMITER == '\\' ? ".exe" : "");
}

}  // namespace Quendo::Testing
