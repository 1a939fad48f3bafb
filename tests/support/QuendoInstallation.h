#pragma once
// A generated Quendo installation for the calculation's details: a file for every
// rule of the embedded filter document (and one the inclusion rules keep), folders
// of its excluded-folder list (one nested in another, one matched only as a text
// prefix), a folder rule's folder with a sub-folder it does not cover, a link to a
// folder outside the installation and one to a file, and a further source.

#include <cstdint>
#include <string>

#include "tests/support/TempDir.h"

namespace Quendo::Testing {

struct TQuendoInstallation {
    // Writes everything below temp.
    explicit TQuendoInstallation(const TTempDir& temp);

    std::string quendo;      // the installation, without trailing delimiter
    std::string further;     // a further source, without trailing delimiter
    std::string link;        // the folder link inside the installation
    std::string behindLink;  // where it leads (outside every source)
    // What lies behind the link.
    static constexpr std::uint64_t BEHIND_LINK_FILES = 2;
    static constexpr std::uint64_t BEHIND_LINK_BYTES = 403'000;
};

// Every file the walk of folder examines, as the walk lists files: links to files
// count as files of size 0, links to folders are not entered. Files and bytes.
struct TFileTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};
TFileTotals filesBelow(const std::string& folder);

}  // namespace Quendo::Testing
