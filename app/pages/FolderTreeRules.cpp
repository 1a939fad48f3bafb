/*
 * Answers the folder tree's questions about paths and drives without keeping anything between
 * calls. Containment is decided on the path text alone, by a prefix test on normalisedPath, and
 * driveOf and chainToQuendoFolder build on that test. The hidden check asks the file system passed
 * in, and the drive check goes by the volume's type and file system name.
 */
#include "app/pages/FolderTreeRules.h"

#include <algorithm>
#include <string_view>

#include "framework/lang/AsciiText.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Volumes.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderTreeRules {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string normalisedPath(const std::string& path) {
    // The closing delimiter keeps "/data/quendo2" from counting as inside "/data/quendo". Folders
    // whose names differ only in the case of A to Z count as the same.
    return Quendo::Platform::withTrailingDelimiter(Quendo::System::AsciiText::lowerAsciiText(path));
}

bool isInsideQuendoFolder(const std::string& path, const std::string& quendoDir) {
    return !quendoDir.empty() && startsWith(normalisedPath(path), normalisedPath(quendoDir));
}

bool isAboveQuendoFolder(const std::string& path, const std::string& quendoDir) {
    return !quendoDir.empty() && startsWith(normalisedPath(quendoDir), normalisedPath(path));
}

bool hasHiddenAttribute(const std::string& folder,
                        const Quendo::Platform::IFileSystem& fileSystem) {
    // Trailing delimiters are dropped, but a lone "/" stays, so the root never becomes an empty
    // path.
    std::string path = folder;
    while (path.size() > 1 && path.back() == Quendo::Platform::PATH_DELIMITER) path.pop_back();
    Quendo::Platform::TFindEntry entry;
    std::uint32_t error = 0;
    // The attributes are read only after the entry was described successfully.
    return fileSystem.describeEntry(path, entry, error) &&
           (entry.attributes & Quendo::Platform::FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool isOfferedDrive(const std::string& root, const IResourceInfo& drive) {
    switch (drive.getDriveType()) {
        case Quendo::Platform::DRIVE_REMOVABLE:
        case Quendo::Platform::DRIVE_FIXED:
        case Quendo::Platform::DRIVE_REMOTE:
        case Quendo::Platform::DRIVE_CDROM:
            break;
        default:
            return false;
    }
    const std::string folder = Quendo::Platform::withTrailingDelimiter(root);
    const std::string fileSystem = drive.getFileSystemName();
    // Applies to "/" as well, unlike the overlay rule below.
    if (fileSystem == "squashfs") return false;
    return fileSystem != "overlay" || folder == "/";
}

std::string driveDisplayText(const std::string& root, const IResourceInfo& drive) {
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == Quendo::Platform::PATH_DELIMITER)
        folder.pop_back();
    return drive.getConnectionName() + " (" + folder + ")";
}

std::string driveOf(const std::string& folder, const std::vector<std::string>& roots) {
    std::string found;
    for (const std::string& root : roots) {
        // The strictly longer root wins whatever the order: with "/" and "/mnt/q/", the folder
        // "/mnt/q/data" gives "/mnt/q/".
        if (root.size() > found.size() &&
            startsWith(normalisedPath(folder), normalisedPath(root))) {
            found = root;
        }
    }
    return found;
}

std::vector<std::string> chainToQuendoFolder(const std::string& driveRoot,
                                             const std::string& quendoDir) {
    if (quendoDir.empty() || !isAboveQuendoFolder(driveRoot, quendoDir)) return {};
    std::vector<std::string> chain;
    std::string path = Quendo::Platform::withTrailingDelimiter(driveRoot);
    // Cutting by length works because lower-casing A to Z keeps it: "/mnt/q/" takes 7 characters
    // off "/mnt/q/Apps/Quendo" and leaves "Apps/Quendo". The minimum covers a Quendo folder
    // "/mnt/q" that is the drive itself, one character shorter, where substr would otherwise
    // throw; the chain is then empty.
    std::string_view rest =
        std::string_view(quendoDir).substr(std::min(quendoDir.size(), path.size()));
    while (!rest.empty()) {
        const auto end = rest.find(Quendo::Platform::PATH_DELIMITER);
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Doubled or trailing delimiters give empty parts, which add no folder.
        if (part.empty()) continue;
        path += part;
        // Stored before the delimiter is appended, so the example gives "/mnt/q/Apps" and then
        // "/mnt/q/Apps/Quendo".
        chain.push_back(path);
        path += Quendo::Platform::PATH_DELIMITER;
    }
    return chain;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderTreeRules
