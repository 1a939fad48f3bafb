#pragma once
// The system loader beneath delayLoadProc (DelayLoad.h): one implementation per
// system. Safe from any thread.

#include <string>

namespace Quendo::Platform {

// The handle of library (loaded now, or already), or null when it cannot be loaded.
void* openNativeLibrary(const std::string& library);
// The address of the exported function name in the library, or null.
void* findNativeSymbol(void* library, const std::string& name);

}  // namespace Quendo::Platform
