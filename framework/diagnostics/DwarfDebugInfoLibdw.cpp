#include <dwarf.h>
#include <elfutils/libdwfl.h>

#include <cstdlib>

#include "framework/diagnostics/DwarfDebugInfo.h"
#include "framework/lang/TypeNames.h"
#include "platform/PathText.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo {

namespace {

// Separate debug files are never looked for (nor fetched from a debuginfod server):
// the modules' own sections are all that is read.
int ownDebugInfoOnly(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*,
                     GElf_Word, char**) {
    return -1;
}

char* gDebugInfoPath = nullptr;

const Dwfl_Callbacks gCallbacks = {
    .find_elf = dwfl_linux_proc_find_elf,
    .find_debuginfo = ownDebugInfoOnly,
    .section_address = dwfl_offline_section_address,
    .debuginfo_path = &gDebugInfoPath,
};

std::string fileNameOf(const char* path) {
    return path == nullptr ? std::string() : std::string(Quendo::Platform::nameOfPath(path));
}

// The source position of pc inside the function that holds it physically. When pc
// lies in code inlined into that function, this is the position of the outermost
// inlined call, so that file and line belong to the routine the frame is named after.
void sourcePosition(Dwfl_Module* module, Dwarf_Addr pc, TAddressInfo& info) {
    Dwarf_Addr bias = 0;
    Dwarf_Die* unit = dwfl_module_addrdie(module, pc, &bias);
    if (unit != nullptr) {
        Dwarf_Die* scopes = nullptr;
        int count = dwarf_getscopes(unit, pc - bias, &scopes);
        if (count > 0) {
            // dwarf_getscopes continues an inlined scope with its abstract definition;
            // the scopes that physically hold the innermost one tell the call sites.
            Dwarf_Die innermost = scopes[0];
            std::free(scopes);
            scopes = nullptr;
            count = dwarf_getscopes_die(&innermost, &scopes);
        }
        int outermostInline = -1;
        for (int i = 0; i < count; ++i) {
            const int tag = dwarf_tag(&scopes[i]);
            if (tag == DW_TAG_subprogram) break;
            if (tag == DW_TAG_inlined_subroutine) outermostInline = i;
        }
        bool found = false;
        if (outermostInline >= 0) {
            Dwarf_Attribute attribute;
            Dwarf_Word file = 0;
            Dwarf_Word line = 0;
            Dwarf_Files* files = nullptr;
            std::size_t fileCount = 0;
            Dwarf_Die* call = &scopes[outermostInline];
            if (dwarf_formudata(dwarf_attr(call, DW_AT_call_file, &attribute), &file) == 0 &&
                dwarf_formudata(dwarf_attr(call, DW_AT_call_line, &attribute), &line) == 0 &&
                dwarf_getsrcfiles(unit, &files, &fileCount) == 0 && file < fileCount) {
                if (const char* name = dwarf_filesrc(files, file, nullptr, nullptr)) {
                    info.unitName = name;
                    info.lineNumber = static_cast<std::uint32_t>(line);
                    found = true;
                }
            }
        }
        std::free(scopes);
        if (found) return;
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(module, pc)) {
        int lineNumber = 0;
        if (const char* file =
                dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
            info.unitName = file;
            info.lineNumber = lineNumber > 0 ? static_cast<std::uint32_t>(lineNumber) : 0;
        }
    }
}

}  // namespace

// libdw's session over the process's modules.
struct TDwarfDebugInfo::TReader {
    Dwfl* dwfl = nullptr;

    TReader() = default;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    ~TReader() {
        if (dwfl != nullptr) dwfl_end(dwfl);
    }
};

TDwarfDebugInfo::TDwarfDebugInfo() : FReader(std::make_unique<TReader>()) {
    const Synchronization::TMutexGuard hold(FMutex);
    FReader->dwfl = dwfl_begin(&gCallbacks);
    reportModules();
}

TDwarfDebugInfo::~TDwarfDebugInfo() = default;

void TDwarfDebugInfo::reportModules() {
    FCache.clear();
    Dwfl* const dwfl = FReader->dwfl;
    if (dwfl == nullptr) return;
    dwfl_report_begin(dwfl);
    dwfl_linux_proc_report(dwfl, static_cast<pid_t>(Quendo::Platform::currentProcessId()));
    dwfl_report_end(dwfl, nullptr, nullptr);
}

TAddressInfo TDwarfDebugInfo::resolveOne(std::uintptr_t address, bool withSymbols,
                                         bool& moduleMissing) {
    TAddressInfo info;
    moduleMissing = true;
    if (FReader->dwfl == nullptr || address == 0) return info;
    const Dwarf_Addr pc = address - 1;
    Dwfl_Module* module = dwfl_addrmodule(FReader->dwfl, pc);
    if (module == nullptr) return info;
    moduleMissing = false;

    info.moduleName = fileNameOf(
        dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    Dwarf_Addr bias = 0;
    if (dwfl_module_getelf(module, &bias) != nullptr) info.virtualAddress = address - bias;
    if (!withSymbols) return info;

    GElf_Off offset = 0;
    GElf_Sym symbol;
    if (const char* name =
            dwfl_module_addrinfo(module, pc, &offset, &symbol, nullptr, nullptr, nullptr)) {
        info.routineName = TypeNames::demangle(name);
    }
    sourcePosition(module, pc, info);
    return info;
}

}  // namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo
