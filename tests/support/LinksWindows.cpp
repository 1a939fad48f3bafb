#include <algorithm>
#include <stdexcept>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/support/Links.h"
#include "tests/support/WineUnixSide.h"

namespace Quendo::Testing {
namespace {

using Platform::Windows::toWide;

bool isAbsolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\");
}

// The target as the Unix side names it: absolute ones by their Unix name, relative
// ones with "/" between their components.
std::string unixTarget(const std::string& target) {
    if (isAbsolute(target)) {
        const auto name = unixNameOf(target);
        if (!name) throw std::runtime_error("no Unix name for " + target);
        return *name;
    }
    std::string relative = target;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

}  // namespace

void makeFolderLink(const std::string& target, const std::string& link) {
    if (!runsUnderWine()) {
        if (!::CreateSymbolicLinkW(
                toWide(link).c_str(), toWide(target).c_str(),
                SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
            throw std::runtime_error("cannot link " + link + " to " + target + ": error " +
                                     std::to_string(::GetLastError()));
        }
        return;
    }
    const auto unixLink = unixNameOf(link);
    if (!unixLink) throw std::runtime_error("no Unix name for " + link);
    // -T: an existing folder at link is a failure, not a folder to put the link in.
    runOnUnixSide("ln -s -T -- \"$1\" \"$2\"", {unixTarget(target), *unixLink});
}

// wine would remove the folder the link leads to.
bool removeFolderLink(const std::string& link) {
    if (!runsUnderWine()) return ::RemoveDirectoryW(toWide(link).c_str()) != 0;
    const auto unixLink = unixNameOf(link);
    if (!unixLink) return false;
    try {
        runOnUnixSide("[ -L \"$1\" ] && rm -- \"$1\"", {*unixLink});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool makeFileLink(const std::string& target, const std::string& link) {
    if (runsUnderWine()) return false;
    if (!::CreateSymbolicLinkW(toWide(link).c_str(), toWide(target).c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        throw std::runtime_error("cannot link " + link + " to " + target + ": error " +
                                 std::to_string(::GetLastError()));
    }
    return true;
}

}  // namespace Quendo::Testing
