#pragma once
// The file system and the volumes the wizard's pages read (the folder page's
// checks, the folder tree, the calculation): the system's by default. Tests put
// their own in place (an in-memory tree, a listing that waits); a replacement must
// outlive every page and listing that uses it.
//
// fileSystem may be read from any thread (the tree lists off the GUI thread);
// the setters and volumes belong to the GUI thread.

#include <memory>

#include "platform/FileSystem.h"
#include "platform/Volumes.h"

namespace Quendo::KuvoOnlineCheck::GUI::SystemAccess {

const Quendo::Platform::IFileSystem& fileSystem();
const Quendo::Platform::IVolumes& volumes();

// Null restores the system's.
void setFileSystem(const Quendo::Platform::IFileSystem* fileSystem);
void setVolumes(std::shared_ptr<const Quendo::Platform::IVolumes> volumes);

}  // namespace Quendo::KuvoOnlineCheck::GUI::SystemAccess
