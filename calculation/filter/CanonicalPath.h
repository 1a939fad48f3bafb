#pragma once
// Moves paths between a real installation folder and the canonical folder
// "C:\Quendo\" that filter documents are written against.
//
// Excluded folders go from the canonical folder to the real one: the canonical prefix
// becomes the real folder and the remaining "\" become the real folder's delimiter.
// Rule tests go the other way: the real folder prefix becomes "C:\Quendo\" and every
// delimiter becomes "\", so one document serves Windows and POSIX installations alike.
// Prefixes compare exactly (case-sensitive).
//
// The real folder's delimiter is the native one, or "\" for a folder written as a
// Windows path ("D:\Data\Quendo\", "\\server\share\"); a folder written without a
// trailing delimiter is taken with one added.
//
// Immutable after construction; may be shared between threads.

#include <string>
#include <string_view>

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CanonicalPath {

class TCanonicalPath {
public:
    // topDirBase: the real installation folder; not empty.
    explicit TCanonicalPath(std::string_view topDirBase);

    // The real folder, with its trailing delimiter.
    const std::string& getTopDirBase() const noexcept { return FTopDirBase; }
    char getDelimiter() const noexcept { return FDelimiter; }

    // An excluded-folder entry moved to the real folder; an entry outside the
    // canonical folder is answered unchanged.
    std::string toRealFolder(std::string_view entry) const;

    // The last component of a real path (file or folder name), taken at the real
    // delimiter; one trailing delimiter is passed over. The installation folder itself
    // is named as the canonical folder is ("Quendo"). A view into path.
    std::string_view nameOf(std::string_view path) const;

    // The real path as the canonical path with "\" delimiters, written into buffer
    // (reused, so a caller keeps one buffer per thread and allocates nothing in the
    // long run). The view is valid until buffer changes.
    std::string_view toCanonical(std::string_view path, std::string& buffer) const;

    bool operator==(const TCanonicalPath&) const = default;

private:
    bool isTopDirBaseItself(std::string_view path) const;

    std::string FTopDirBase;
    char FDelimiter;
};

// Whether a canonical path is rooted ("X:\..." or "\..."), as opposed to a bare name.
bool isRootedPath(std::string_view canonicalPath);

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::CanonicalPath
