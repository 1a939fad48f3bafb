#pragma once
// The computer's name in the forms the system distinguishes.
//
// Stateless; safe from any thread. GetComputerNameEx may wait for the resolver when
// the machine's own name is not known locally (platform/HostName.h).

#include <cstdint>
#include <string>

namespace Quendo::System::Windows::AComputerName {

enum eCOMPUTER_NAME_FORMAT : std::uint8_t {
    ComputerNameNetBIOS = 0,
    ComputerNameDnsHostname = 1,
    ComputerNameDnsDomain = 2,
    ComputerNameDnsFullyQualified = 3,
    ComputerNamePhysicalNetBIOS = 4,
    ComputerNamePhysicalDnsHostname = 5,
    ComputerNamePhysicalDnsDomain = 6,
    ComputerNamePhysicalDnsFullyQualified = 7,
};

class TAComputerName {
public:
    TAComputerName() = delete;

    // The name in format, from the system's host name and the canonical name the
    // resolver knows for it; empty when the system tells no host name.
    static std::string GetComputerNameEx(eCOMPUTER_NAME_FORMAT format);

    // The name in format for a machine whose configured host name is hostName and
    // whose canonical name (empty when unknown) is canonicalName:
    //   host name        hostName up to its first "."
    //   fully qualified  canonicalName when it is the host name with a domain ("pc1" and
    //                    "pc1.example.org", letter case aside), else hostName
    //   domain           the fully qualified name after its first ".", or empty
    //   NetBIOS          the host name in upper-case ASCII, cut to 15 characters
    // The physical forms equal the plain ones. Empty for an empty hostName or a value
    // that is no member of the enumeration.
    static std::string formatComputerName(eCOMPUTER_NAME_FORMAT format, const std::string& hostName,
                                          const std::string& canonicalName);
};

}  // namespace Quendo::System::Windows::AComputerName
