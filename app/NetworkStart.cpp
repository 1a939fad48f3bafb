/*
 * Decides from the program's path and a table of drives whether the program was started over the
 * network. The text form of the path is tested first; only when it is no UNC path is the drive
 * table searched.
 */
#include "app/NetworkStart.h"

#include <algorithm>

#include "platform/PathText.h"
#include "platform/Volumes.h"

namespace Quendo::KuvoOnlineCheck::GUI::NetworkStart {

namespace {

// Characters no Windows path may hold; '*' and '?' count as valid here.
bool isInvalidPathCharacter(unsigned char c) {
    // The unsigned type matters: bytes from 128 up, as in UTF-8 letters, would be negative in a
    // signed char and count as below 32.
    return c < 32 || c == '"' || c == '<' || c == '>' || c == '|';
}

}  // namespace

bool isUNCPath(const std::string& path) {
    if (path.size() <= 2 || path.compare(0, 2, "\\\\") != 0) return false;
    // "\\?\C:\x" names a local path in extended form and is refused, while "\\?\UNC\server\x" goes
    // on to the character test.
    if (path.compare(0, 4, "\\\\?\\") == 0 && path.compare(0, 8, "\\\\?\\UNC\\") != 0) {
        return false;
    }
    return std::none_of(path.begin(), path.end(), [](char c) {
        return isInvalidPathCharacter(static_cast<unsigned char>(c));
    });
}

bool isNetworkStart(const std::string& executablePath, const TResourceTable& drives) {
    if (isUNCPath(executablePath)) return true;
    std::string driveRoot;
    for (const std::string& root : drives.keysToArray()) {
        // With the delimiter, a root "C:\data" does not match "C:\database\a.exe".
        const std::string folder = Quendo::Platform::withTrailingDelimiter(root);
        // The longest match wins, because a drive can be mounted in a folder of another: with
        // "C:\" and "C:\mnt\", the path "C:\mnt\a.exe" belongs to the second.
        if (folder.size() > driveRoot.size() &&
            Quendo::Platform::pathTextStartsWith(executablePath, folder)) {
            driveRoot = root;
        }
    }
    // A path that lies on none of the drives counts as local, and the table is then not asked for
    // an empty key.
    return !driveRoot.empty() &&
           drives.get(driveRoot)->getDriveType() == Quendo::Platform::DRIVE_REMOTE;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::NetworkStart
