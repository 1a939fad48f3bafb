// The running program's executable path from the /proc/self/exe link.

#include "platform/Process.h"

#include <unistd.h>

#include <vector>

namespace Quendo::Platform {

std::string executablePath() {
    // readlink does not tell the length of the target; grow until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Quendo::Platform
