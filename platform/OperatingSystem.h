#pragma once
// What the running operating system says about itself.
//
// Stateless; safe from any thread.

#include <cstdint>
#include <string>

namespace Quendo::Platform {

struct TOperatingSystemRelease {
    // The kernel's version: "6.1.0-18-amd64" gives 6, 1 and 0; parts that are
    // missing or not numbers are 0.
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    // The processor architecture the system runs on ("x86_64", "i686", "aarch64").
    std::string machine;
    // The system's name for people ("Debian GNU/Linux 12 (bookworm)"): PRETTY_NAME of
    // os-release, else its NAME, else the kernel's name.
    std::string name;
};

// The running system's description; fields the system does not tell stay empty or 0.
TOperatingSystemRelease operatingSystemRelease();

// Whether Windows programs run on wine rather than on Windows itself (never on
// POSIX): wine's system libraries leave out a few things Windows has.
bool runsOnWine();

}  // namespace Quendo::Platform
