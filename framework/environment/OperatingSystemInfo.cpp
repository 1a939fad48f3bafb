/*
 * Builds operating system descriptions from two sources, the running system and JSON text, and
 * writes them back as JSON. Both factories hand the object out through the IOperatingSystemInfo
 * interface. The JSON work is left to TJSONSerialization, working on the concrete class, whose
 * property list stands in the header.
 */
#include "framework/environment/OperatingSystemInfo.h"

#include <utility>

#include "framework/serialization/JSONSerialization.h"
#include "platform/OperatingSystem.h"

namespace Quendo::Common::Data::OperatingSystemInfo {

using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Utils::Serialization::JSONSerialization::TJSONSerialization;

// The number productType and the enumeration osProductType are stored independently; neither is
// checked against or derived from the other.
TOperatingSystemInfo::TOperatingSystemInfo(std::uint32_t majorVersion, std::uint32_t minorVersion,
                                           std::uint32_t buildNumber, std::uint32_t productType,
                                           std::uint16_t servicePackMajorVersion,
                                           std::uint16_t servicePackMinorVersion,
                                           std::uint16_t osProductSuite,
                                           eOS_INFO_ARCHITECTURE osArchitecture,
                                           eOS_INFO_PRODUCT_TYPE osProductType,
                                           std::string osFriendlyName)
    : FMajorVersion(majorVersion),
      FMinorVersion(minorVersion),
      FBuildNumber(buildNumber),
      FProductType(productType),
      FServicePackMajorVersion(servicePackMajorVersion),
      FServicePackMinorVersion(servicePackMinorVersion),
      FOSProductSuite(osProductSuite),
      FOSArchitecture(osArchitecture),
      FOSProductType(osProductType),
      FOSFriendlyName(std::move(osFriendlyName)) {}

std::shared_ptr<IOperatingSystemInfo> TOperatingSystemInfo::current() {
    const auto release = Quendo::Platform::operatingSystemRelease();
    auto architecture = eOS_INFO_ARCHITECTURE::UNKNOWN;
    // For example, "i686" has four characters, starts with 'i' and ends with "86", so it gives
    // x86; "aarch64" passes neither test and stays UNKNOWN.
    if (release.machine == "x86_64") {
        architecture = eOS_INFO_ARCHITECTURE::x64;
    } else if (release.machine.size() == 4 && release.machine[0] == 'i' &&
               release.machine.ends_with("86")) {
        architecture = eOS_INFO_ARCHITECTURE::x86;  // i386 to i686
    }
    // The four zeros are, in order, product type, service pack major, service pack minor and
    // product suite.
    return std::make_shared<TOperatingSystemInfo>(release.majorVersion, release.minorVersion,
                                                  release.buildNumber, 0, 0, 0, 0, architecture,
                                                  eOS_INFO_PRODUCT_TYPE::UNKNOWN, release.name);
}

IOptional<std::shared_ptr<IOperatingSystemInfo>> TOperatingSystemInfo::fromJSON(
    const std::string& json) {
    auto object = TJSONSerialization<TOperatingSystemInfo>::deserialize(json);
    // Presence is checked before get, and the result is wrapped again because the caller's
    // optional holds the interface pointer, not the concrete class.
    if (!object.isPresent()) return TOptional<std::shared_ptr<IOperatingSystemInfo>>::empty();
    return TOptional<std::shared_ptr<IOperatingSystemInfo>>::from(std::move(object).get());
}

std::string TOperatingSystemInfo::toJSON() const {
    // Serialises a copy held by a new shared pointer, as this object itself may not be owned by
    // one, for instance when it lives on the stack.
    return TJSONSerialization<TOperatingSystemInfo>::serialize(
        std::make_shared<TOperatingSystemInfo>(*this));
}

}  // namespace Quendo::Common::Data::OperatingSystemInfo
