/*
 * Derives one form of the computer's name from two texts: the system's host name and the
 * resolver's canonical name. GetComputerNameEx gathers them and passes them to formatComputerName,
 * which works on its arguments alone and so can be checked with made-up names.
 */
#include "framework/environment/AComputerName.h"

#include <string_view>

#include "framework/lang/AsciiText.h"
#include "platform/HostName.h"

namespace Quendo::System::Windows::AComputerName {

using Quendo::System::AsciiText::equalsIgnoringAsciiCase;
using Quendo::System::AsciiText::upperAscii;

namespace {

// The NetBIOS name space allows 15 characters.
constexpr std::size_t NETBIOS_NAME_LENGTH = 15;

// Without a "." find answers npos and substr keeps the whole name. The result is a view into the
// caller's text, which must outlive it.
std::string_view firstLabel(std::string_view name) {
    return name.substr(0, name.find('.'));
}

}  // namespace

std::string TAComputerName::GetComputerNameEx(eCOMPUTER_NAME_FORMAT format) {
    const std::string host = Quendo::Platform::hostName();
    if (host.empty()) return {};
    // Only these four forms use the canonical name. The others skip the resolver and the wait it
    // may cost.
    const bool needsResolver =
        format == ComputerNameDnsDomain || format == ComputerNameDnsFullyQualified ||
        format == ComputerNamePhysicalDnsDomain || format == ComputerNamePhysicalDnsFullyQualified;
    return formatComputerName(format, host,
                              needsResolver ? Quendo::Platform::canonicalHostName(host) : "");
}

std::string TAComputerName::formatComputerName(eCOMPUTER_NAME_FORMAT format,
                                               const std::string& hostName,
                                               const std::string& canonicalName) {
    if (hostName.empty()) return {};
    const std::string_view host = firstLabel(hostName);
    // A resolver may answer another name first ("localhost"); only a name of this
    // host counts.
    const bool canonicalIsHost = canonicalName.find('.') != std::string::npos &&
                                 equalsIgnoringAsciiCase(firstLabel(canonicalName), host);
    // For host "PC1" the canonical "pc1.example.org" is taken, while "localhost" has no "." and
    // leaves hostName in place.
    const std::string& fullyQualified = canonicalIsHost ? canonicalName : hostName;
    switch (format) {
        case ComputerNameNetBIOS:
        case ComputerNamePhysicalNetBIOS: {
            // The cut comes after the domain is dropped: "workstation-number-7.example.org"
            // becomes "WORKSTATION-NUM".
            std::string name(host.substr(0, NETBIOS_NAME_LENGTH));
            for (char& c : name) c = upperAscii(c);
            return name;
        }
        case ComputerNameDnsHostname:
        case ComputerNamePhysicalDnsHostname:
            return std::string(host);
        case ComputerNameDnsDomain:
        case ComputerNamePhysicalDnsDomain: {
            const auto dot = fullyQualified.find('.');
            return dot == std::string::npos ? std::string() : fullyQualified.substr(dot + 1);
        }
        case ComputerNameDnsFullyQualified:
        case ComputerNamePhysicalDnsFullyQualified:
            return fullyQualified;
    }
    return {};
}

}  // namespace Quendo::System::Windows::AComputerName
