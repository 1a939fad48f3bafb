#pragma once
// The paths of the current user's well-known folders (Pictures, Desktop, Documents,
// Downloads, Music, Videos; on POSIX the XDG user folders, see platform/SystemFolders.h).
//
// Stateless; safe from any thread.

#include <string>

#include "framework/lang/Exceptions.h"
#include "platform/SystemFolders.h"

namespace Quendo::System::IO::KnownFolders {

using Quendo::Platform::eKnownFolder;

QUENDO_DECLARE_EXCEPTION(EKnownFoldersException, Quendo::System::Exception);

// The folder's path, without a trailing delimiter; the folder need not exist. When the
// system cannot tell it, raises EKnownFoldersException "failed to get known folder with
// error code: " + the result code as a signed decimal number (the system's error code
// as an HRESULT: -2147024893 when the home folder is unknown, -2147024809 for a value
// that is no member of eKnownFolder).
std::string getKnownFolderPath(eKnownFolder folder);

}  // namespace Quendo::System::IO::KnownFolders
