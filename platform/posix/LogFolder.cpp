#include "platform/LogFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Quendo::Platform {
namespace {

std::string trimmedLogBase(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string logUserHome() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr ||
        entry.pw_dir == nullptr || entry.pw_dir[0] != '/') {
        return {};
    }
    return entry.pw_dir;
}

}  // namespace

std::string logFolder() {
    if (::geteuid() == 0) return "/var/log";
    // A relative value is invalid and ignored, as the XDG base folders are.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return trimmedLogBase(state);
    const std::string home = logUserHome();
    return home.empty() ? std::string() : trimmedLogBase(home) + "/.local/state";
}

}  // namespace Quendo::Platform
