// dlopen and dlsym; ELF libraries export by name only.

#include "platform/NativeLibrary.h"

#include <dlfcn.h>

namespace Quendo::Platform {

void* openNativeLibrary(const std::string& library) {
    return ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findNativeSymbol(void* library, const std::string& name) {
    return ::dlsym(library, name.c_str());
}

}  // namespace Quendo::Platform
