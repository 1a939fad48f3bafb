// The computer's DNS host name, and its fully qualified name (GetComputerNameExW).

#include "platform/HostName.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <ws2tcpip.h>

namespace Quendo::Platform {
namespace {

// Asks for the length first, then for the name.
std::string computerName(COMPUTER_NAME_FORMAT format) {
    DWORD length = 0;
    ::GetComputerNameExW(format, nullptr, &length);
    if (length == 0) return {};
    std::wstring name(length, L'\0');
    if (::GetComputerNameExW(format, name.data(), &length) == 0) return {};
    name.resize(length);
    return Windows::toUtf8(name);
}

}  // namespace

std::string hostName() {
    return computerName(ComputerNameDnsHostname);
}

std::string canonicalHostName(const std::string& host) {
    if (host.empty()) return {};
    // The machine's own name is answered by the system without the network.
    if (host == hostName()) {
        std::string name = computerName(ComputerNameDnsFullyQualified);
        if (!name.empty()) return name;
    }
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return {};
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    ADDRINFOW* result = nullptr;
    std::string name;
    if (::GetAddrInfoW(Windows::toWide(host).c_str(), nullptr, &hints, &result) == 0) {
        if (result != nullptr && result->ai_canonname != nullptr) {
            name = Windows::toUtf8(result->ai_canonname);
        }
        ::FreeAddrInfoW(result);
    }
    ::WSACleanup();
    return name;
}

}  // namespace Quendo::Platform
