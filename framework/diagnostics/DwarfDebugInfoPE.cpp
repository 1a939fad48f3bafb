// Windows: the loader names the module of an address, and GCC's libbacktrace reads
// the DWARF sections of the program's own PE file (gcc 12 writes DWARF 5, which
// Windows' DbgHelp cannot read).

#include <backtrace.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "framework/diagnostics/DwarfDebugInfo.h"
#include "framework/lang/TypeNames.h"

namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo {

namespace {

std::string utf8Of(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    return utf8;
}

// The file name of a Windows path. (platform/PathText.h cannot be included
// beside windows.h, whose macros take its constants' names.)
std::string fileNameOf(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::wstring modulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

// The image base the module's file was linked for (its DWARF addresses assume it),
// read from the file's PE header; 0 when the file cannot be read.
std::uintptr_t linkedImageBase(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    const auto read = [&file](std::streamoff at, void* into, std::size_t size) {
        file.seekg(at);
        file.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
        return static_cast<bool>(file);
    };
    std::uint32_t headerAt = 0;
    std::uint32_t signature = 0;
    std::uint16_t magic = 0;
    if (!read(0x3C, &headerAt, sizeof headerAt) || !read(headerAt, &signature, sizeof signature) ||
        signature != 0x00004550 || !read(headerAt + 24, &magic, sizeof magic)) {
        return 0;
    }
    if (magic == 0x20B) {  // PE32+
        std::uint64_t base = 0;
        return read(headerAt + 24 + 24, &base, sizeof base) ? static_cast<std::uintptr_t>(base) : 0;
    }
    std::uint32_t base = 0;
    return magic == 0x10B && read(headerAt + 24 + 28, &base, sizeof base) ? base : 0;
}

// A path that the C run-time's narrow open() reaches: the file name in the ANSI code
// page, or its short form when a character has no place there.
std::string narrowPath(const std::wstring& path) {
    BOOL lossy = FALSE;
    const auto convert = [&lossy](const std::wstring& text) {
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1,
                                             nullptr, 0, nullptr, &lossy);
        std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        if (size > 0) {
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, narrow.data(), size,
                                nullptr, &lossy);
        }
        narrow.resize(narrow.size() - 1);
        return narrow;
    };
    std::string narrow = convert(path);
    if (!lossy) return narrow;
    std::wstring shortPath(path.size() + 1, L'\0');
    const DWORD length =
        GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0 || length >= shortPath.size()) return narrow;
    shortPath.resize(length);
    return convert(shortPath);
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
    HMODULE programModule = nullptr;
    std::unordered_map<HMODULE, TModule> modules;

    const TModule& moduleOf(HMODULE module) {
        const auto known = modules.find(module);
        if (known != modules.end()) return known->second;
        const std::wstring path = modulePath(module);
        TModule info{fileNameOf(utf8Of(path)), linkedImageBase(path)};
        return modules.emplace(module, std::move(info)).first->second;
    }
};

TDwarfDebugInfo::TDwarfDebugInfo() : FReader(std::make_unique<TReader>()) {
    const Synchronization::TMutexGuard hold(FMutex);
    FReader->programModule = GetModuleHandleW(nullptr);
    FReader->programPath = narrowPath(modulePath(FReader->programModule));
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
    const std::uintptr_t pc = address - 1;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(pc), &module) ||
        module == nullptr) {
        return info;
    }
    moduleMissing = false;
    const TReader::TModule& known = FReader->moduleOf(module);
    info.moduleName = known.name;
    // The address as the linked file places it, whatever base the loader chose.
    const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(module);
    info.virtualAddress = known.linkedBase + offset;
    if (!withSymbols || module != FReader->programModule || FReader->program == nullptr ||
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
