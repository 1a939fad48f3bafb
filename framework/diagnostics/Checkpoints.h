#pragma once
// Checkpoints: places in the code that report what they pass through (delay-loaded
// functions being bound, exceptions on their way) to the process's checkpoint
// service, which may record them, verify them or do nothing at all.
//
// The service is found in the service locator under the type identity of
// ISourceCheckpointService. At start-up the locator holds the null service
// (NullOpService.h); a program that wants another one registers it after start-up
// or pins it.
//
// checkpointAccessor forwards one checkpoint to that service; when the locator has
// none, or the registered object does not implement ISourceCheckpointService, it
// raises ESourceCheckpointException "Source checkpoint service failed to resolve".
// Exceptions of the service pass through.
//
// Thread safety: checkpoints are reported from any thread; a service must accept
// calls from several threads at once.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/diagnostics/InterfaceIdentity.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::Checkpoints::Common {

enum class eCHECKPOINT_CHARACTERISTIC : std::uint8_t {
    REQUIRES_USER_INTERACTION,
    SKIP_STACKTRACING,
    VERIFY_INVOCATION,
    EXCEPTION,
    RAISED_EXCEPTION,
    HANDLED_EXCEPTION,
    UNHANDLED_EXCEPTION,
    ILLEGAL_CODE_PATH,
    STACK_TRACE_DUMP,
    DELAYED_LOADING,
};

// A set of characteristics held in 16 bits, bit n for member n.
class TSourceCheckpointCharacteristics {
public:
    constexpr TSourceCheckpointCharacteristics() = default;
    constexpr TSourceCheckpointCharacteristics(
        std::initializer_list<eCHECKPOINT_CHARACTERISTIC> members) {
        for (const auto member : members) FBits |= bit(member);
    }

    constexpr bool contains(eCHECKPOINT_CHARACTERISTIC member) const {
        return (FBits & bit(member)) != 0;
    }
    constexpr std::uint16_t getBits() const { return FBits; }

    friend constexpr bool operator==(TSourceCheckpointCharacteristics,
                                     TSourceCheckpointCharacteristics) = default;

private:
    static constexpr std::uint16_t bit(eCHECKPOINT_CHARACTERISTIC member) {
        return static_cast<std::uint16_t>(1U << static_cast<unsigned>(member));
    }

    std::uint16_t FBits = 0;
};

QUENDO_DECLARE_EXCEPTION(ESourceCheckpointException, Quendo::System::Exception);

class ISourceCheckpointService : public IInterface {
public:
    virtual void checkpoint(TSourceCheckpointCharacteristics characteristics,
                            const std::string& description) = 0;
    virtual void checkpointException(const std::exception& exception,
                                     TSourceCheckpointCharacteristics characteristics,
                                     const std::string& description) = 0;
};

void checkpointAccessor(TSourceCheckpointCharacteristics characteristics,
                        const std::string& description);

}  // namespace Quendo::System::Utils::Checkpoints::Common

template <>
struct Quendo::System::TInterfaceIdentity<
    Quendo::System::Utils::Checkpoints::Common::ISourceCheckpointService> {
    static constexpr std::string_view guid = "{2340E419-F140-4687-9699-7BA5189D1830}";
    static constexpr std::string_view qualifiedName =
        "Quendo.System.Utils.Checkpoints.Common.ISourceCheckpointService";
};
