#pragma once
// The symbol source of the stack traces: resolves code addresses of the running
// process to module, routine, source file and line from the modules' own DWARF debug
// information. On Linux libdw reads it (and inflates compressed sections itself);
// on Windows the module and offset come from the loader and GCC's libbacktrace reads
// the DWARF sections of the program's own PE file (DbgHelp cannot read gcc's).
//
// Only the debug information inside the loaded files is read: no separate debug
// files and no network lookup, whatever the environment asks for. A module loaded
// after the last lookup is found by reading the process's module list again.
// Resolved addresses are remembered (up to MAX_CACHED of them, and only until the
// module list is read again), since traces repeat most of their frames.
//
// Thread safety: resolve may be called from any thread; lookups are serialised by
// FMutex (libdw's structures are not safe for concurrent use). Resolution never
// raises for an unknown address: fields it cannot tell stay empty or 0.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/threading/Mutex.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo {

// What is known about one code address. Empty texts and 0 mean "not known".
struct TAddressInfo {
    std::string moduleName;   // the module's file name without folder
    std::string unitName;     // the source file
    std::string routineName;  // demangled
    std::uint32_t lineNumber = 0;
    std::uintptr_t virtualAddress = 0;  // the address as the module's linked file places it
};

class TDwarfDebugInfo final {
public:
    TDwarfDebugInfo();
    ~TDwarfDebugInfo();
    TDwarfDebugInfo(const TDwarfDebugInfo&) = delete;
    TDwarfDebugInfo& operator=(const TDwarfDebugInfo&) = delete;

    // The one instance of the process, built on first use under the static loader
    // lock and kept until the process ends (libdw's data goes with the process).
    static std::shared_ptr<TDwarfDebugInfo> getInstance();

    // One entry per address, in order. The addresses are return addresses: each is
    // looked up one byte before, inside the call it returns from. Without
    // withSymbols only the module name and the virtual address are filled in.
    std::vector<TAddressInfo> resolve(const std::vector<std::uintptr_t>& addresses,
                                      bool withSymbols);

    static constexpr std::size_t MAX_CACHED = 4096;

private:
    // The platform's reader of modules and debug information.
    struct TReader;

    void reportModules() QUENDO_REQUIRES(FMutex);
    TAddressInfo resolveOne(std::uintptr_t address, bool withSymbols, bool& moduleMissing)
        QUENDO_REQUIRES(FMutex);

    Synchronization::TMutex FMutex;
    std::unique_ptr<TReader> FReader QUENDO_GUARDED_BY(FMutex);
    // Addresses resolved with symbols.
    std::unordered_map<std::uintptr_t, TAddressInfo> FCache QUENDO_GUARDED_BY(FMutex);
};

}  // namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo
