#pragma once
// Late binding of functions in shared libraries, with the loader's notification and
// failure hooks.
//
// delayLoadProc loads a library and looks a function up in it on the call that
// needs the function, so that a program runs on systems without the library until
// it really calls into it. Loaded libraries stay loaded for the rest of the process;
// callers keep the address they get. ELF libraries export by name only.
//
// While binding, the loader reports its steps to the notification hook and its
// failures to the failure hook (both unset at start). A hook answers null to let
// the loader go on as usual:
//   DLI_START_PROCESSING         first; a non-null answer is the function's address
//                                and skips loading and lookup
//   DLI_NOTE_PRELOAD_LIBRARY     before loading; non-null: the library's handle (as
//                                the system loader gives it)
//   DLI_NOTE_PREGET_PROC_ADDRESS before the lookup; non-null: the function's address
//   DLI_FAIL_LOAD_LIBRARY        (failure hook) the library cannot be loaded,
//                                lastError ERROR_MOD_NOT_FOUND; non-null: its handle
//   DLI_FAIL_GET_PROC_ADDRESS    (failure hook) the library has no such function,
//                                lastError ERROR_PROC_NOT_FOUND; non-null: its address
//   DLI_NOTE_END_PROCESSING      last, once the address is known (not after a failure)
// An exception thrown by a hook ends the binding and reaches the caller of
// delayLoadProc; nothing is left half done (a loaded library merely stays loaded).
//
// Thread safety: every function may be called from any thread. Hooks are replaced
// atomically; a binding under way may still call the hook it read before.

#include <cstdint>
#include <string>

namespace Quendo::Platform {

inline constexpr unsigned DLI_START_PROCESSING = 0;
inline constexpr unsigned DLI_NOTE_PRELOAD_LIBRARY = 1;
inline constexpr unsigned DLI_NOTE_PREGET_PROC_ADDRESS = 2;
inline constexpr unsigned DLI_FAIL_LOAD_LIBRARY = 3;
inline constexpr unsigned DLI_FAIL_GET_PROC_ADDRESS = 4;
inline constexpr unsigned DLI_NOTE_END_PROCESSING = 5;

// The library exists but has no function of the asked name.
inline constexpr std::uint32_t ERROR_PROC_NOT_FOUND = 127;

// What the loader tells a hook about the binding under way.
struct TDelayLoadInfo {
    std::string libraryName;
    std::string procName;
    // Null until the library is loaded.
    void* libraryHandle = nullptr;
    // Null until the function is found.
    void* procAddress = nullptr;
    // The Windows-numbered code of the failure being reported, else 0.
    std::uint32_t lastError = 0;
};

using TDelayLoadHook = void* (*)(unsigned notification, const TDelayLoadInfo& info);

TDelayLoadHook getDelayLoadNotifyHook() noexcept;
// Installs hook (null: none) and answers the hook it replaces.
TDelayLoadHook setDelayLoadNotifyHook(TDelayLoadHook hook) noexcept;
TDelayLoadHook getDelayLoadFailureHook() noexcept;
TDelayLoadHook setDelayLoadFailureHook(TDelayLoadHook hook) noexcept;

// The address of function procName in library (a file name searched the system's
// usual way, or a path). Answers null and sets error (ERROR_MOD_NOT_FOUND,
// ERROR_PROC_NOT_FOUND) when it fails and no hook supplied a substitute.
void* delayLoadProc(const std::string& library, const std::string& procName, std::uint32_t& error);

}  // namespace Quendo::Platform
