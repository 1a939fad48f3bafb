#pragma once
// The description of an operating system as installation files carry it, and as the
// running system gives it.
//
// TOperatingSystemInfo is an immutable value object held through IOperatingSystemInfo;
// it is serialisable (JSON through toJSON / fromJSON). Objects may be shared between
// threads. Nothing here raises for bad input: toJSON answers an empty text and
// fromJSON an empty optional.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/lang/Monads.h"
#include "framework/serialization/SerializableClass.h"
#include "framework/serialization/SerializationAttributes.h"

namespace Quendo::Common::Data::OperatingSystemInfo {

using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Utils::Serialization::SerializableClass::TSerializableClass;
using Quendo::System::Utils::Serialization::SerializationAttributes::ISerializable;

enum class eOS_INFO_ARCHITECTURE : std::uint8_t { UNKNOWN, x86, x64 };
enum class eOS_INFO_PRODUCT_TYPE : std::uint8_t { UNKNOWN, DOMAIN_CONTROLLER, SERVER, WORKSTATION };

class IOperatingSystemInfo {
public:
    virtual ~IOperatingSystemInfo() = default;
    virtual std::uint32_t getMajorVersion() const = 0;
    virtual std::uint32_t getMinorVersion() const = 0;
    virtual std::uint32_t getBuildNumber() const = 0;
    // The system's product type number (Windows: 1 workstation, 2 domain controller,
    // 3 server; 0 where the system has none).
    virtual std::uint32_t getProductType() const = 0;
    virtual std::uint16_t getServicePackMajorVersion() const = 0;
    virtual std::uint16_t getServicePackMinorVersion() const = 0;
    virtual std::uint16_t getOSProductSuite() const = 0;
    virtual eOS_INFO_ARCHITECTURE getOSArchitecture() const = 0;
    virtual eOS_INFO_PRODUCT_TYPE getOSProductType() const = 0;
    virtual std::string getOSFriendlyName() const = 0;
    // The object as JSON text; an empty text when it cannot be written.
    virtual std::string toJSON() const = 0;
};

class TOperatingSystemInfo final : public IOperatingSystemInfo, public ISerializable {
public:
    // Every number 0, both enumerations UNKNOWN, an empty name.
    TOperatingSystemInfo() = default;
    TOperatingSystemInfo(std::uint32_t majorVersion, std::uint32_t minorVersion,
                         std::uint32_t buildNumber, std::uint32_t productType,
                         std::uint16_t servicePackMajorVersion,
                         std::uint16_t servicePackMinorVersion, std::uint16_t osProductSuite,
                         eOS_INFO_ARCHITECTURE osArchitecture, eOS_INFO_PRODUCT_TYPE osProductType,
                         std::string osFriendlyName);

    // The running system: its kernel's version numbers, its architecture (x86 for
    // 32-bit and x64 for 64-bit x86 processors, UNKNOWN for others) and its name for
    // people; product type, service pack and suite are 0 and the product type
    // UNKNOWN, as POSIX has none of them.
    static std::shared_ptr<IOperatingSystemInfo> current();

    // The object that json describes, as toJSON writes it; empty when json cannot be
    // read as one (malformed text, another object, values that do not fit).
    static IOptional<std::shared_ptr<IOperatingSystemInfo>> fromJSON(const std::string& json);

    std::uint32_t getMajorVersion() const override { return FMajorVersion; }
    std::uint32_t getMinorVersion() const override { return FMinorVersion; }
    std::uint32_t getBuildNumber() const override { return FBuildNumber; }
    std::uint32_t getProductType() const override { return FProductType; }
    std::uint16_t getServicePackMajorVersion() const override { return FServicePackMajorVersion; }
    std::uint16_t getServicePackMinorVersion() const override { return FServicePackMinorVersion; }
    std::uint16_t getOSProductSuite() const override { return FOSProductSuite; }
    eOS_INFO_ARCHITECTURE getOSArchitecture() const override { return FOSArchitecture; }
    eOS_INFO_PRODUCT_TYPE getOSProductType() const override { return FOSProductType; }
    std::string getOSFriendlyName() const override { return FOSFriendlyName; }
    std::string toJSON() const override;

private:
    // The serialised properties, in this order, under the names of the getters
    // without "get". Defined here so that only deserialisation writes the fields.
    friend void describeSerializable(TSerializableClass<TOperatingSystemInfo>& c) {
        c.property("MajorVersion", &TOperatingSystemInfo::FMajorVersion);
        c.property("MinorVersion", &TOperatingSystemInfo::FMinorVersion);
        c.property("BuildNumber", &TOperatingSystemInfo::FBuildNumber);
        c.property("ProductType", &TOperatingSystemInfo::FProductType);
        c.property("ServicePackMajorVersion", &TOperatingSystemInfo::FServicePackMajorVersion);
        c.property("ServicePackMinorVersion", &TOperatingSystemInfo::FServicePackMinorVersion);
        c.property("OSProductSuite", &TOperatingSystemInfo::FOSProductSuite);
        c.property("OSArchitecture", &TOperatingSystemInfo::FOSArchitecture);
        c.property("OSProductType", &TOperatingSystemInfo::FOSProductType);
        c.property("OSFriendlyName", &TOperatingSystemInfo::FOSFriendlyName);
    }

    std::uint32_t FMajorVersion = 0;
    std::uint32_t FMinorVersion = 0;
    std::uint32_t FBuildNumber = 0;
    std::uint32_t FProductType = 0;
    std::uint16_t FServicePackMajorVersion = 0;
    std::uint16_t FServicePackMinorVersion = 0;
    std::uint16_t FOSProductSuite = 0;
    eOS_INFO_ARCHITECTURE FOSArchitecture = eOS_INFO_ARCHITECTURE::UNKNOWN;
    eOS_INFO_PRODUCT_TYPE FOSProductType = eOS_INFO_PRODUCT_TYPE::UNKNOWN;
    std::string FOSFriendlyName;
};

}  // namespace Quendo::Common::Data::OperatingSystemInfo

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_ARCHITECTURE> {
    static constexpr std::array<std::string_view, 3> NAMES = {"UNKNOWN", "x86", "x64"};
};

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_PRODUCT_TYPE> {
    static constexpr std::array<std::string_view, 4> NAMES = {"UNKNOWN", "DOMAIN_CONTROLLER",
                                                              "SERVER", "WORKSTATION"};
};
