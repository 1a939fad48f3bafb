#pragma once
// Reading the texts that describe a POSIX system: the kernel's release and the
// os-release file.
//
// Stateless; safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quendo::Platform::Posix {

struct TKernelVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

// The leading "major.minor.patch" numbers of a kernel release ("6.1.0-18-amd64",
// "5.15.153.1-microsoft-standard-WSL2"); a missing part or one that is not a number
// (or does not fit 32 bits) is 0, and so is every part after it.
TKernelVersion parseKernelVersion(std::string_view release);

// The value of key in an os-release text (lines KEY=value, the value unquoted or in
// single or double quotes, "\" escaping the next character inside double quotes);
// empty when the key is missing. The last line for a key counts.
std::string findOsReleaseValue(std::string_view text, std::string_view key);

}  // namespace Quendo::Platform::Posix
