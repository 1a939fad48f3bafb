#pragma once
// What a reader of a Windows program's own debug information needs from the
// loader: where a module was placed and where its file was linked to be (the
// debug information's addresses assume the latter), and a name of the program's
// file for readers that open files by narrow name. Implemented for Windows; ELF
// readers (libdw) ask the dynamic linker themselves.
//
// Stateless; safe from any thread.

#include <cstdint>
#include <string>

namespace Quendo::Platform {

// The address at which the loader placed the module (the program or a DLL) holding
// address, or 0 when no module holds it.
std::uintptr_t loadedModuleBase(const void* address) noexcept;

// The image base the module file at path (UTF-8) was linked for, from its PE
// header; 0 when the file cannot be read or is no PE file.
std::uintptr_t linkedImageBase(const std::string& path);

// The program's file as the C run-time's narrow open() reaches it: its path in
// the ANSI code page, or the short form of the path when a character has no place
// there. Empty when neither names it.
std::string programNarrowPath();

}  // namespace Quendo::Platform
