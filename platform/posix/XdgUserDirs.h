#pragma once
// Reading the XDG user folder settings ("user-dirs.dirs").
//
// Stateless; safe from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace Quendo::Platform::Posix {

// The folder that the settings text names for key ("XDG_PICTURES_DIR"), without a
// trailing delimiter; home (given without one) stands for "$HOME". The file is a
// shell fragment of lines KEY="value"; values are either "$HOME" followed by nothing
// or by "/...", or absolute paths, and "\" makes the next character literal. Of
// several lines for one key the last valid one counts. Absent when no valid line
// names the key.
std::optional<std::string> findUserDir(std::string_view settings, std::string_view key,
                                       const std::string& home);

}  // namespace Quendo::Platform::Posix
