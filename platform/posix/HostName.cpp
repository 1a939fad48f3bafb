// Host name from uname's node name, canonical name from getaddrinfo.

#include "platform/HostName.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cstring>

namespace Quendo::Platform {

std::string hostName() {
    // The node name has no length limit to guess, unlike gethostname's buffer.
    struct utsname names;
    if (::uname(&names) != 0) return {};
    return names.nodename;
}

std::string canonicalHostName(const std::string& host) {
    if (host.empty()) return {};
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0) return {};
    std::string name =
        result != nullptr && result->ai_canonname != nullptr ? result->ai_canonname : "";
    ::freeaddrinfo(result);
    return name;
}

}  // namespace Quendo::Platform
