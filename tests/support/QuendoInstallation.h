#pragma once
// A generated Quendo installation for the calculation's details: a file for every
// rule of the embedded filter document (and one the inclusion rules keep), folders
// of its excluded-folder list (one nested in another, one matched only as a text
// prefix), a folder rule's folder with a sub-folder it does not cover, a link to a
// folder outside the installation and one to a file, and a further source.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace Quendo::Testing {

struct TQuendoInstallation {
    // Writes everything below temp.
    explicit TQuendoInstallation(const TTempDir& temp);

    std::string quendo;      // the installation, without trailing delimiter
    std::string further;     // a further source, without trailing delimiter
    std::string link;        // the folder link inside the installation
    std::string behindLink;  // where it leads (outside every source)
    bool fileLink = false;   // whether the link to a file was made (see makeFileLink)
    // What lies behind the link.
    static constexpr std::uint64_t BEHIND_LINK_FILES = 2;
    static constexpr std::uint64_t BEHIND_LINK_BYTES = 403'000;
};

// Every file and link below folder, as the walk lists them: folders that are no
// links are entered, not listed.
struct TListedEntry {
    std::string path;
    bool isFolder = false;  // a link to a folder
    std::uint64_t size = 0;
};
std::vector<TListedEntry> entriesBelow(const std::string& folder);

// Every file the walk of folder examines, as the walk lists files: links to files
// count as files of size 0, links to folders are not entered. Files and bytes.
struct TFileTotals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};
TFileTotals filesBelow(const std::string& folder);

}  // namespace Quendo::Testing
