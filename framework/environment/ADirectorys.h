#pragma once
// Where the program lives, and folder-text helpers.
//
// Stateless; safe from any thread.
//
// The module-handle overload of AGetModulePathWithFile has no counterpart here: the
// program and its framework are one executable, so the executable is the only
// module whose path is asked for.

#include <string>

namespace Quendo::System::Windows::ADirectorys {

class TADirectorys {
public:
    TADirectorys() = delete;

    // The full path of the program's executable as the system reports it, of any
    // length; empty when the system cannot tell it.
    static std::string AGetModulePathWithFile();

    // The folder of the program's executable with a trailing path delimiter
    // ("/opt/kuvo/bin/"); empty when the executable's path is unknown.
    static std::string AGetModulePath();

    // path with the path delimiter appended unless it already ends with one.
    static std::string includeTrailingPathDelimiter(std::string path);
};

}  // namespace Quendo::System::Windows::ADirectorys
