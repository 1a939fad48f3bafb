#pragma once
// Whether the program was started from a network location, where it must not
// calculate: its path is a UNC text, or it lies on a remote drive.
//
// Pure decision over the given drive table; safe from any thread.

#include <string>

#include "framework/environment/SysInfoInterfaces.h"

namespace Quendo::KuvoOnlineCheck::GUI::NetworkStart {

using Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable;

// A UNC text: longer than two characters, starting with two backslashes, and made
// of characters a path may hold (wildcards included); the extended form "\\?\" only
// as "\\?\UNC\".
bool isUNCPath(const std::string& path);

// executablePath is a UNC text, or the drive it lies on (the drive of drives whose
// root is the longest leading part of the path, compared on whole components) is
// remote.
bool isNetworkStart(const std::string& executablePath, const TResourceTable& drives);

}  // namespace Quendo::KuvoOnlineCheck::GUI::NetworkStart
