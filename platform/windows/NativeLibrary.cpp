// LoadLibraryExW and GetProcAddress. A bare name is searched beside the program and in
// the system folders, never in the working folder, so a DLL planted there is not loaded.

#include "platform/NativeLibrary.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

void* openNativeLibrary(const std::string& library) {
    const std::wstring name = Windows::toWide(library);
    const bool hasFolder = name.find_first_of(L"\\/") != std::wstring::npos;
    return ::LoadLibraryExW(name.c_str(), nullptr,
                            hasFolder ? 0 : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* findNativeSymbol(void* library, const std::string& name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

}  // namespace Quendo::Platform
