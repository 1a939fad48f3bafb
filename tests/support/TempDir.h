#pragma once
// A fresh temporary folder for a test, removed with everything below it when the
// object goes out of scope (also trees deeper than the system's path limit).

#include <cstddef>
#include <string>

namespace Quendo::Testing {

// The longest path the system's calls take in one piece (PATH_MAX on POSIX,
// MAX_PATH on Windows): a tree deeper than this shows whether a walk goes beyond it.
std::size_t systemPathLimit();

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
    // Marks the existing entry relative hidden: on POSIX its name must begin with
    // ".", which is the mark there; on Windows it gets the hidden attribute.
    void makeHidden(const std::string& relative) const;
    // Takes the right to write the existing file relative away (read-only attribute).
    void makeReadOnly(const std::string& relative) const;
    // count files "0" to "<count - 1>" of the given apparent size in the folder
    // relative (created when missing), made quickly also where each call of the
    // system is slow (wine).
    void writeManyFiles(const std::string& relative, int count, unsigned long long size = 0) const;
    // levels nested folders named name below the existing folder relative ("": the
    // temporary folder itself), made also beyond systemPathLimit(). When file is not
    // empty, a file of that name and size goes into the deepest folder, or with
    // everyLevel into relative and every folder of the chain. Answers the deepest
    // folder's path.
    std::string makeFolderChain(const std::string& relative, const std::string& name, int levels,
                                const std::string& file = {}, unsigned long long size = 0,
                                bool everyLevel = false) const;

private:
    std::string FPath;
};

}  // namespace Quendo::Testing
