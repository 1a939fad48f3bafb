/*
 * Turns compiler type names into dotted ones: dottedTypeName demangles the name first and then
 * replaces the scope separators.
 */
#include "framework/lang/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quendo::System::TypeNames {

std::string demangle(const char* symbol) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free; on
    // failure it returns null.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(symbol);
}

std::string dottedName(std::string_view name) {
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // At the last character compare sees just one byte, so it cannot match or read past the
        // end.
        if (name.compare(i, 2, "::") == 0) {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

std::string dottedTypeName(std::type_index type) {
    return dottedName(demangle(type.name()));
}

}  // namespace Quendo::System::TypeNames
