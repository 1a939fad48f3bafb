// Windows: the loader names the module of an address, and GCC's libbacktrace reads
// the DWARF sections of the program's own PE file (gcc 12 writes DWARF 5, which
// Windows' DbgHelp cannot read).

#include <backtrace.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/diagnostics/DwarfDebugInfo.h"
#include "framework/lang/TypeNames.h"
#include "platform/LoadedImage.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo {

namespace {

// The file name of a Windows path.
std::string fileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void ignoreError(void* /*data*/, const char* /*message*/, int /*number*/) {}

// The outermost of the frames libbacktrace reports for one address (innermost
// first): the function that physically holds the code, with the source position of
// the outermost inlined call when the code was inlined into it.
struct TPosition {
    std::string file;
    std::string function;
    int line = 0;
};

int takePosition(void* data, std::uintptr_t /*pc*/, const char* file, int line,
                 const char* function) {
    auto& position = *static_cast<TPosition*>(data);
    if (function == nullptr && file == nullptr) return 0;
    position.file = file != nullptr ? file : "";
    position.function = function != nullptr ? function : "";
    position.line = line;
    return 0;
}

void takeSymbol(void* data, std::uintptr_t /*pc*/, const char* symbol, std::uintptr_t /*value*/,
                std::uintptr_t /*size*/) {
    if (symbol != nullptr) *static_cast<std::string*>(data) = symbol;
}

}  // namespace

// libbacktrace's state over the program's file, and what is known of each module.
struct TDwarfDebugInfo::TReader {
    struct TModule {
        std::string name;
        std::uintptr_t linkedBase = 0;
    };
    // libbacktrace keeps the name's pointer and opens the file on first use.
    std::string programPath;
    // Never freed: libbacktrace has no way to release a state.
    backtrace_state* program = nullptr;
    std::uintptr_t programBase = 0;
    // By the address the loader placed the module at.
    std::unordered_map<std::uintptr_t, TModule> modules;

    const TModule& moduleAt(std::uintptr_t base) {
        const auto known = modules.find(base);
        if (known != modules.end()) return known->second;
        std::string path;
        std::uint32_t error = 0;
        TModule info;
        if (Platform::moduleFilePath(reinterpret_cast<const void*>(base), path, error)) {
            info = TModule{fileNameOf(path), Platform::linkedImageBase(path)};
        }
        return modules.emplace(base, std::move(info)).first->second;
    }
};

TDwarfDebugInfo::TDwarfDebugInfo() : FReader(std::make_unique<TReader>()) {
    const Synchronization::TMutexGuard hold(FMutex);
    FReader->programBase = Platform::loadedModuleBase(reinterpret_cast<const void*>(&ignoreError));
    FReader->programPath = Platform::programNarrowPath();
    if (!FReader->programPath.empty()) {
        FReader->program =
            backtrace_create_state(FReader->programPath.c_str(), 1, ignoreError, nullptr);
    }
}

TDwarfDebugInfo::~TDwarfDebugInfo() = default;

// Modules are looked up live; what is remembered of them may be stale.
void TDwarfDebugInfo::reportModules() {
    FCache.clear();
    FReader->modules.clear();
}

TAddressInfo TDwarfDebugInfo::resolveOne(std::uintptr_t address, bool withSymbols,
                                         bool& moduleMissing) {
    TAddressInfo info;
    moduleMissing = true;
    if (address == 0) return info;
    const std::uintptr_t base =
        Platform::loadedModuleBase(reinterpret_cast<const void*>(address - 1));
    if (base == 0) return info;
    moduleMissing = false;
    const TReader::TModule& known = FReader->moduleAt(base);
    info.moduleName = known.name;
    // The address as the linked file places it, whatever base the loader chose.
    info.virtualAddress = known.linkedBase + (address - base);
    if (!withSymbols || base != FReader->programBase || FReader->program == nullptr ||
        known.linkedBase == 0) {
        return info;
    }
    // The routine is named by the symbol table, as on Linux: DWARF names member
    // functions without their class.
    TPosition position;
    backtrace_pcinfo(FReader->program, info.virtualAddress - 1, takePosition, ignoreError,
                     &position);
    std::string symbol;
    backtrace_syminfo(FReader->program, info.virtualAddress - 1, takeSymbol, ignoreError, &symbol);
    const std::string& routine = symbol.empty() ? position.function : symbol;
    if (!routine.empty()) info.routineName = TypeNames::demangle(routine.c_str());
    info.unitName = position.file;
    info.lineNumber = position.line > 0 ? static_cast<std::uint32_t>(position.line) : 0;
    return info;
}

}  // namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo
