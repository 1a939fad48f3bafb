#pragma once
// Symbolic links for fixtures, made as the system makes them. Under wine, which
// answers CreateSymbolicLinkW with success but makes nothing, the link is made on
// the Unix side of the file system: wine lists a Unix link to a folder as a folder
// that is a reparse point, as Windows lists a symbolic link. It lists a Unix link
// to a file as that file and leaves a dangling link out of its listings.

#include <string>

namespace Quendo::Testing {

// A link at link to the folder target (absolute, or relative to the link's folder;
// it need not exist). Raises std::runtime_error when no link can be made.
void makeFolderLink(const std::string& target, const std::string& link);

// Removes the folder link at link, never what it leads to. False when it could
// not be removed (it may be gone already).
bool removeFolderLink(const std::string& link);

// The same for a file. False, making nothing, where the system's listings would
// not tell the link from its target (wine); the test then skips what depends on
// the link.
bool makeFileLink(const std::string& target, const std::string& link);

}  // namespace Quendo::Testing
