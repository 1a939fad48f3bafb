#pragma once
// Identifiers of this module (the executable or shared object holding this code),
// its threads and its process, as they appear in diagnostics.
//
// - getCurrentModuleID: a random GUID made on first use and kept for the life of
//   the module.
// - getCurrentModuleThreadID: the calling thread's number within the module: 1 for
//   the first thread that asks, then 2, 3, ... never reused; the same number every
//   time one thread asks.
// - getMainThreadID, getCurrentThreadID, getCurrentProcessID: the system's numbers.
// - getCurrentModuleProcessID: a number that tells this run of the program apart
//   from others, even after the system reuses the process number: the low 32 bits
//   are the low half of the process's creation time (a file time), the high 32 bits
//   a hash of the lower-cased path of the host executable, XOR the byte-swapped
//   process number, XOR the high half of the creation time (see
//   composeModuleProcessID).
// - getCurrentModuleName, getCurrentHostModuleName: the lower-cased file name
//   (without folder) of this module and of the host executable.
// Letters are lower-cased in the ASCII range only; other characters stay.
//
// Errors are raised as EModuleIdentifierException carrying the cause's text:
// "Failed to query process's timing information: \r\n", "Failed to query module
// file name: \r\n" or "Failed to extract module name: \r\n" followed by the cause.
//
// TModuleIDProvider has no state; the module id and the pool of thread numbers are
// process-wide singletons built on first use. Every operation is safe from any
// thread. Held by std::shared_ptr.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/diagnostics/GUID.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::ModuleIDProvider {

QUENDO_DECLARE_EXCEPTION(EModuleIdentifierException, Quendo::System::Exception);

class IModuleIDProvider {
public:
    virtual ~IModuleIDProvider() = default;
    virtual TGUID getCurrentModuleID() const = 0;
    virtual std::uint64_t getCurrentModuleThreadID() const = 0;
    virtual std::uint32_t getMainThreadID() const = 0;
    virtual std::uint32_t getCurrentThreadID() const = 0;
    virtual std::uint32_t getCurrentProcessID() const = 0;
    virtual std::uint64_t getCurrentModuleProcessID() const = 0;
    virtual std::string getCurrentModuleName() const = 0;
    virtual std::string getCurrentHostModuleName() const = 0;
};

class TModuleIDProvider final : public IModuleIDProvider {
public:
    static std::shared_ptr<IModuleIDProvider> Create();

    TGUID getCurrentModuleID() const override;
    std::uint64_t getCurrentModuleThreadID() const override;
    std::uint32_t getMainThreadID() const override;
    std::uint32_t getCurrentThreadID() const override;
    std::uint32_t getCurrentProcessID() const override;
    std::uint64_t getCurrentModuleProcessID() const override;
    std::string getCurrentModuleName() const override;
    std::string getCurrentHostModuleName() const override;

    // The module process id for a host executable path (UTF-8), a process number and
    // a creation file time. The path is lower-cased, then hashed over its UTF-16 code
    // units: starting at 0, each unit rotates the 32-bit hash left by 5 bits and is
    // XORed into it. A byte that is not part of valid UTF-8 counts as the unit
    // 0xDC00 + byte, so distinct paths keep distinct units.
    static std::uint64_t composeModuleProcessID(std::string_view hostPath, std::uint32_t processID,
                                                std::uint64_t creationTime);
};

}  // namespace Quendo::System::Utils::ModuleIDProvider
