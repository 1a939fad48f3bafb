#include "platform/posix/OsRelease.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/FileContent.h"
#include "platform/OperatingSystem.h"

namespace Quendo::Platform::Posix {
namespace {

// The value as the shell would read it.
std::string unquote(std::string_view value) {
    // The length test keeps a single quote character from counting as its own closing quote;
    // size() - 2 would wrap around there.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
        std::string result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Steps over the backslash so that the next character is copied as it is. A backslash
            // at the very end has nothing to escape and is kept.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            result += value[i];
        }
        return result;
    }
    return std::string(value);
}

}  // namespace

TKernelVersion parseKernelVersion(std::string_view release) {
    std::uint32_t parts[3] = {0, 0, 0};
    const char* position = release.data();
    const char* const end = release.data() + release.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            // "6.1-rc3" stops here at the "-" with 6 and 1 read, and the third part stays 0.
            if (position == end || *position != '.') break;
            ++position;
        }
        const auto [next, error] = std::from_chars(position, end, parts[i]);
        if (error != std::errc()) {
            parts[i] = 0;
            break;
        }
        position = next;
    }
    return {parts[0], parts[1], parts[2]};
}

std::string findOsReleaseValue(std::string_view text, std::string_view key) {
    std::string value;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A carriage return left at the end would hide the closing quote from unquote.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The "=" must follow the key directly, so NAME does not match a line for NAME_X. The size
        // test comes first and keeps the index inside the line.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            value = unquote(line.substr(key.size() + 1));
        }
    }
    return value;
}

}  // namespace Quendo::Platform::Posix

namespace Quendo::Platform {

TOperatingSystemRelease operatingSystemRelease() {
    TOperatingSystemRelease release;
    struct utsname names;
    if (::uname(&names) == 0) {
        const auto version = Posix::parseKernelVersion(names.release);
        release.majorVersion = version.major;
        release.minorVersion = version.minor;
        release.buildNumber = version.patch;
        release.machine = names.machine;
        release.name = names.sysname;
    }
    std::string text;
    std::uint32_t error = 0;
    // The second file is read only when the first cannot be, not when the first lacks a name.
    if (readFileContent("/etc/os-release", text, error) ||
        readFileContent("/usr/lib/os-release", text, error)) {
        // The first key with a value that is not empty wins; without one the name from uname
        // stays.
        for (const char* key : {"PRETTY_NAME", "NAME"}) {
            if (std::string name = Posix::findOsReleaseValue(text, key); !name.empty()) {
                release.name = std::move(name);
                break;
            }
        }
    }
    return release;
}

bool runsOnWine() {
    return false;
}

}  // namespace Quendo::Platform
