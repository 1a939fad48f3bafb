// Executable sections of the loaded modules, from the module list
// (K32EnumProcessModules) and each module's section table.

#include "platform/CodeMap.h"

#include <algorithm>
#include <mutex>

#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <psapi.h>

namespace Quendo::Platform {
namespace {

// Builds a map of the address ranges that hold executable code in this process and shares it until
// the module list changes. TCodeMap::current takes a sorted module list, compares it with the
// cached one, and on a difference walks the section table of each module in memory. The mutex in
// the cache is held throughout, so callers arriving together build the map once; a map handed out
// earlier lives on through its shared_ptr.
struct TCache {
    std::mutex mutex;
    std::shared_ptr<const TCodeMap> map;
    std::vector<HMODULE> modules;
};

TCache& cache() {
    static TCache instance;
    return instance;
}

std::vector<HMODULE> loadedModules() {
    std::vector<HMODULE> modules(64);
    for (;;) {
        DWORD needed = 0;
        const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        if (::K32EnumProcessModules(::GetCurrentProcess(), modules.data(), bytes, &needed) == 0) {
            return {};
        }
        // The system reports the bytes it needs even when the buffer is too small. With 8-byte
        // handles, 64 entries give 512 bytes; a need of 800 grows the list to 100 and asks again.
        if (needed <= bytes) {
            modules.resize(needed / sizeof(HMODULE));
            return modules;
        }
        modules.resize(needed / sizeof(HMODULE));
    }
}

void collectSections(HMODULE module, TCodeMap::TSegments& segments) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + static_cast<std::uintptr_t>(dos->e_lfanew));
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    // The section table follows the optional header (IMAGE_FIRST_SECTION).
    const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const char*>(&nt->OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) == 0) continue;
        const std::uintptr_t begin = base + section->VirtualAddress;
        // The end is exclusive, and both are addresses in memory, not file offsets.
        segments.emplace_back(begin, begin + section->Misc.VirtualSize);
    }
}

}  // namespace

std::shared_ptr<const TCodeMap> TCodeMap::current() {
    TCache& shared = cache();
    const std::lock_guard<std::mutex> hold(shared.mutex);
    std::vector<HMODULE> modules = loadedModules();
    std::sort(modules.begin(), modules.end());
    // Sorting makes this comparison independent of the load order. The null test matters on the
    // first call, when an empty module list would equal the empty cached one.
    if (shared.map != nullptr && modules == shared.modules) return shared.map;
    TSegments segments;
    for (const HMODULE module : modules) collectSections(module, segments);
    std::sort(segments.begin(), segments.end());
    shared.map = std::make_shared<const TCodeMap>(std::move(segments));
    shared.modules = std::move(modules);
    return shared.map;
}

}  // namespace Quendo::Platform
