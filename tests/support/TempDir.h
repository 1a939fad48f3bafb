#pragma once
// A fresh temporary folder for a test, removed with everything below it when the
// object goes out of scope (also trees deeper than the system's path limit).

#include <string>

namespace Quendo::Testing {

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The folder, without trailing delimiter.
    const std::string& path() const { return FPath; }
    // path() + the system's delimiter + relative, whose "/" become that delimiter.
    std::string operator/(const std::string& relative) const;

    // Creates a file of the given apparent size (sparse, needs no disk space),
    // creating missing parent folders.
    void writeFile(const std::string& relative, unsigned long long size = 0) const;
    void makeFolder(const std::string& relative) const;

private:
    std::string FPath;
};

}  // namespace Quendo::Testing
