#pragma once
// Readable names of C++ symbols and types.

#include <string>
#include <string_view>
#include <typeindex>

namespace Quendo::System::TypeNames {

// The demangled form of a compiler symbol or type name; the name itself when it
// cannot be demangled.
std::string demangle(const char* symbol);

// The name with every "::" turned into "." ("Quendo::System::Exception" gives
// "Quendo.System.Exception"), template arguments included.
std::string dottedName(std::string_view name);

// dottedName of the demangled name of type.
std::string dottedTypeName(std::type_index type);

}  // namespace Quendo::System::TypeNames
