/*
 * Translates paths between the real installation folder and the canonical one by swapping the
 * prefix and the delimiters. The constructor fixes the delimiter and ends the base with it, and
 * the other methods rely on both. Because the base ends in a delimiter, a sibling folder whose
 * name merely begins alike is not taken for it; the base written without its delimiter is
 * therefore recognised separately.
 */
#include "calculation/filter/CanonicalPath.h"

#include "calculation/filter/Common.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CanonicalPath {

using Common::CANONICAL_TOP_DIR;

namespace {

constexpr std::string_view CANONICAL_NAME = "Quendo";

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isWindowsPath(std::string_view path) {
    return (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') ||
           path.starts_with("\\\\");
}

}  // namespace

TCanonicalPath::TCanonicalPath(std::string_view topDirBase)
    : FTopDirBase(topDirBase),
      FDelimiter(isWindowsPath(topDirBase) ? '\\' : Quendo::Platform::PATH_DELIMITER) {
    if (!FTopDirBase.ends_with(FDelimiter)) FTopDirBase += FDelimiter;
}

// With the base "/opt/quendo/", "C:\Quendo\Data\x" becomes "/opt/quendo/Data/x". "C:\Quendo"
// without its trailing "\" lacks the prefix and comes back unchanged.
std::string TCanonicalPath::toRealFolder(std::string_view entry) const {
    if (!entry.starts_with(CANONICAL_TOP_DIR)) return std::string(entry);
    std::string real = FTopDirBase;
    for (const char c : entry.substr(CANONICAL_TOP_DIR.size())) {
        real += c == '\\' ? FDelimiter : c;
    }
    return real;
}

bool TCanonicalPath::isTopDirBaseItself(std::string_view path) const {
    return path.size() + 1 == FTopDirBase.size() && FTopDirBase.starts_with(path);
}

std::string_view TCanonicalPath::nameOf(std::string_view path) const {
    // The length test keeps the root "/" from being cut to an empty path.
    if (path.size() > 1 && path.back() == FDelimiter) path.remove_suffix(1);
    // Name rules thus see "Quendo" whatever the real folder is called.
    if (isTopDirBaseItself(path)) return CANONICAL_NAME;
    const std::size_t last = path.rfind(FDelimiter);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view TCanonicalPath::toCanonical(std::string_view path, std::string& buffer) const {
    buffer.clear();
    if (path.starts_with(FTopDirBase)) {
        buffer.append(CANONICAL_TOP_DIR);
        path.remove_prefix(FTopDirBase.size());
    } else if (isTopDirBaseItself(path)) {
        // The base without its delimiter becomes "C:\Quendo", likewise without one.
        buffer.append(CANONICAL_TOP_DIR.substr(0, CANONICAL_TOP_DIR.size() - 1));
        path = {};
    }
    // A path outside the base keeps its prefix and only changes delimiters: "/home/x" becomes
    // "\home\x".
    for (const char c : path) buffer += c == FDelimiter ? '\\' : c;
    return buffer;
}

bool isRootedPath(std::string_view canonicalPath) {
    // A leading "\" covers network paths as well as POSIX paths after toCanonical. "C:x", without
    // "\" after the colon, is not rooted.
    return canonicalPath.starts_with('\\') ||
           (canonicalPath.size() >= 3 && isDriveLetter(canonicalPath[0]) &&
            canonicalPath[1] == ':' && canonicalPath[2] == '\\');
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CanonicalPath
