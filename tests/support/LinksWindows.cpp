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
    runOnUnixSide("ln -s -- \"$1\" \"$2\"", {unixTarget(target), *unixLink});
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
