#include "framework/environment/KnownFolders.h"

#include <cstdint>

namespace Quendo::System::IO::KnownFolders {
namespace {

// A system error code in the form the shell's result codes take (HRESULT_FROM_WIN32).
std::int32_t resultCodeOf(std::uint32_t error) {
    const std::uint32_t code = (error & 0xFFFFu) | 0x80070000u;
    return static_cast<std::int32_t>(code);
}

}  // namespace

std::string getKnownFolderPath(eKnownFolder folder) {
    std::string path;
    std::uint32_t error = 0;
    if (!Quendo::Platform::knownFolderPath(folder, path, error)) {
        throw EKnownFoldersException("failed to get known folder with error code: " +
                                     std::to_string(resultCodeOf(error)));
    }
    return path;
}

}  // namespace Quendo::System::IO::KnownFolders
