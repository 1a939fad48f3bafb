// The texts that describe the system: the mount table, the XDG user folders, the
// os-release file and the kernel's release. The same input goes to each parser;
// what they give obeys the rules their headers state.

#include <algorithm>

#include "fuzz/FuzzCheck.h"
#include "platform/posix/MountInfo.h"
#include "platform/posix/OsRelease.h"
#include "platform/posix/XdgUserDirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Quendo::Platform::Posix;
    const std::string_view text = Quendo::Fuzzing::asText(data, size);

    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto mounts = parseMountInfo(text);
    FUZZ_CHECK(mounts.size() <= lines);
    for (const TMountEntry& mount : mounts) {
        FUZZ_CHECK(!mount.mountPoint.empty() && !mount.fileSystemType.empty());
    }

    for (const char* key : {"XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR"}) {
        const auto folder = findUserDir(text, key, "/home/buero");
        FUZZ_CHECK(!folder || (!folder->empty() && folder->front() == '/'));
    }

    for (const char* key : {"ID", "PRETTY_NAME", "VERSION_ID"}) findOsReleaseValue(text, key);

    parseKernelVersion(text);
    return 0;
}
