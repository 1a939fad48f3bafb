#pragma once
// The decisions of the folder tree that do not depend on the tree control: how
// paths are compared, which drives are offered, what a drive is called, and the
// chain of folders from a drive down to the Quendo folder.
//
// Paths are compared in their normalised form: letters A to Z lower-cased and one
// trailing delimiter, so that a prefix is always a run of whole path components.
// Pure functions; safe from any thread.

#include <string>
#include <vector>

#include "framework/environment/SysInfoInterfaces.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderTreeRules {

using Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo;

std::string normalisedPath(const std::string& path);
// path is the Quendo folder or lies below it. False for an empty Quendo folder.
bool isInsideQuendoFolder(const std::string& path, const std::string& quendoDir);
// path is the Quendo folder or one of the folders it lies in. False for an empty
// Quendo folder.
bool isAboveQuendoFolder(const std::string& path, const std::string& quendoDir);
// Whether the folder carries the hidden attribute in fileSystem (on POSIX the
// listing gives it to names that start with a dot); false when it cannot be
// examined.
bool hasHiddenAttribute(const std::string& folder, const Quendo::Platform::IFileSystem& fileSystem);

// Whether the volume at root is one a person would back up: a disk, a removable or
// optical medium, or a network share, wherever it is mounted (a stick below
// /run/media too). Left out: RAM disks, read-only images (squashfs, as snaps are) and
// the overlay layers of containers (an overlay other than "/"); pseudo file systems
// are no volumes at all.
bool isOfferedDrive(const std::string& root, const IResourceInfo& drive);
// The drive's text in the tree: its network name followed by its folder in
// brackets, " (/mnt/q)"-like without a network name.
std::string driveDisplayText(const std::string& root, const IResourceInfo& drive);
// The drive root of roots (written with a trailing delimiter) that holds folder: the
// longest one it lies in; empty when none does.
std::string driveOf(const std::string& folder, const std::vector<std::string>& roots);
// The folders from driveRoot down to quendoDir, each as a full path without trailing
// delimiter, the drive root itself not included; empty when the Quendo folder does
// not lie on the drive.
std::vector<std::string> chainToQuendoFolder(const std::string& driveRoot,
                                             const std::string& quendoDir);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderTreeRules
