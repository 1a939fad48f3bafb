#pragma once
// Measures what lies behind the folders a calculation does not enter (links and
// mount points): on request only, as such a folder may hold a whole disk.
//
// Runs on the calling thread; abort may be set from any other thread and is
// checked at every entry.

#include <atomic>
#include <optional>
#include <string>

#include "calculation/CalculationDetails.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::FolderMeasurement {

using CalculationDetails::TCalculationDetails;
using CalculationDetails::TFileSum;

// The files below folder and their bytes. folder itself is followed when it is a
// link; links and mount points below it are not. What cannot be listed adds
// nothing. Empty when abort was set before the walk ended.
std::optional<TFileSum> measureFolder(
    const std::string& folder, const std::atomic<bool>& abort,
    const Platform::IFileSystem& fs = Platform::systemFileSystem());

// details with every excluded folder that has no size measured, in order, until
// abort is set (the rest stay without size); the list sorted again.
TCalculationDetails measureExcludedFolders(
    TCalculationDetails details, const std::atomic<bool>& abort,
    const Platform::IFileSystem& fs = Platform::systemFileSystem());

}  // namespace Quendo::KuvoOnlineCheck::FolderMeasurement
