#pragma once
// The machine's name on the network.
//
// Stateless; safe from any thread.

#include <string>

namespace Quendo::Platform {

// The host name the system is configured with (which may or may not include a
// domain); empty when the system cannot tell it.
std::string hostName();

// The canonical name the resolver knows for host (getaddrinfo with AI_CANONNAME),
// usually the fully qualified name; empty when the resolver knows none. The
// resolver asks local sources (the hosts file, the system's own name service)
// before the network, so the names of the machine itself are answered at once; a
// name found nowhere locally waits for the configured name servers' timeout.
std::string canonicalHostName(const std::string& host);

}  // namespace Quendo::Platform
