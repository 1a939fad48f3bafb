#pragma once
// Finding a marker file by walking up a folder tree.
//
// Stateless; safe from any thread.

#include <cstdint>
#include <string>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"

namespace Quendo::Common::Utils::Marker::FileSearch {

using Quendo::System::Lang::Functional::Monads::IOptional;

// Raised for empty arguments ("path is empty", "fileName is empty") and for path
// errors during the search ("Failed to find file: " + the cause's text, with the
// cause attached as inner exception).
QUENDO_DECLARE_EXCEPTION(EMarkerFileSearchException, Quendo::System::Exception);

// The nearest folder, starting at startFolder and going up, that holds a file named
// fileName; answered with a trailing path delimiter, or absent.
//
// Looks at most maxLevels + 2 times: first at startFolder, then each time at the
// folder part of the previous folder (the text before its last delimiter). A
// trailing delimiter counts as the last delimiter, so a start folder written with
// one is looked at twice (with and without it) and then at most maxLevels folders
// above it. The folder part of a top-level folder ("/srv") is the root "/", the
// root's is empty, which ends the search. Only the text is taken apart: ".." and
// links in startFolder are not resolved.
//
// A file is any entry but a folder; links are followed. An entry that cannot be
// examined (missing, no permission, link loop) is no marker. Errors in the path text
// itself raise EMarkerFileSearchException "Failed to find file: " + the error's
// text: a NUL character in startFolder or fileName (invalid argument), a path too
// long for the system, an unsupported path. Empty startFolder raises "path is
// empty", empty fileName "fileName is empty".
IOptional<std::string> findMarkerFile(const std::string& startFolder, const std::string& fileName,
                                      std::uint32_t maxLevels);

}  // namespace Quendo::Common::Utils::Marker::FileSearch
