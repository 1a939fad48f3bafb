#pragma once
// Names that differ between the systems: a device, what lies below the root of every
// installation, where the system keeps the data all users share as it names that
// folder itself, the rooted forms of a path besides the absolute one, and the
// control characters a file name can hold.

#include <string>
#include <vector>

namespace Quendo::Testing {

// A device of the system, which is no regular file ("/dev/full", "\\\\.\\NUL").
extern const char* const SYSTEM_DEVICE;

// A file below the root of the system drive, relative to the root ("etc/passwd").
extern const char* const FILE_BELOW_THE_ROOT;

// The folder for data shared by all users as the system names it (the environment's
// ProgramData on Windows), without a trailing delimiter.
std::string commonApplicationDataAsNamed();

// Paths that are rooted without being absolute on the current drive: other drives,
// shares and paths from the current drive's root on Windows; none on POSIX.
std::vector<std::string> otherRootedPaths();

// A control character that breaks the line of a text where a name may hold one,
// and one that begins a terminal's control sequences, each with how it is shown.
struct TControlInName {
    std::string character;
    std::string shown;
};
extern const TControlInName BREAK_IN_NAME;
extern const TControlInName STEER_IN_NAME;

}  // namespace Quendo::Testing
