#pragma once
// An in-memory file system for walker and calculation tests, with injectable
// failures that a real disk cannot show on demand (a folder that vanishes, a
// listing that breaks down, an entry whose details cannot be read, a handle that
// cannot be closed, memory that runs out).
// Paths use the native delimiter and folders are named with a trailing one; the
// set-up calls also take the POSIX form of nativePath(). Entries are listed in
// the order they were added. Set up on one thread; listings may then be opened
// and read on several threads at once, as the walker does.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace Quendo::Testing {

class TFakeFileSystem final : public Platform::IFileSystem {
public:
    // Adds a folder (and its missing parents below the first added root, or up to
    // "/" for a folder outside it).
    void addFolder(const std::string& path);
    void addFile(const std::string& path, std::uint64_t size, std::uint32_t attributes = 0);
    // One file of size reached through every path of links (hard links): each
    // entry tells the number of links and the same identity.
    void addHardLinks(const std::vector<std::string>& links, std::uint64_t size);
    // A folder entry marked as reparse point whose listing is target's listing.
    void addFolderLink(const std::string& path, const std::string& target);

    // Opening folder fails with error.
    void failOpen(const std::string& folder, std::uint32_t error);
    // The listing of folder breaks down with error after `entries` entries.
    void failListingAfter(const std::string& folder, std::size_t entries, std::uint32_t error);
    // Reading the details of the entry at path fails with error.
    void failEntry(const std::string& path, std::uint32_t error);
    // Closing the listing of folder fails.
    void failClose(const std::string& folder);
    // Opening folder runs out of memory (raises std::bad_alloc).
    void failAllocation(const std::string& folder);

    // Listings opened and not yet closed or destroyed.
    int openListings() const { return *FOpenListings; }

    std::unique_ptr<Platform::IDirectoryListing> openListing(const std::string& folder,
                                                             std::uint32_t& error) const override;
    bool describeEntry(const std::string& path, Platform::TFindEntry& entry,
                       std::uint32_t& error) const override;
    // A folder that fails to open is still a folder here, as a folder that may
    // not be read still is on a disk.
    Platform::ePathKind pathKind(const std::string& path) const override;
    std::string canonicalPath(const std::string& path) const override;

private:
    struct TFolder {
        std::uint64_t inode = 0;
        std::vector<Platform::TFindEntry> entries;
        std::map<std::string, std::uint32_t> entryFailures;
        std::size_t failAfter = SIZE_MAX;
        std::uint32_t failError = 0;
        std::uint32_t openError = 0;
        bool failClose = false;
        bool failAllocation = false;
    };
    TFolder& folder(const std::string& prefix);
    std::string resolve(std::string prefix) const;

    std::map<std::string, TFolder> FFolders;
    std::map<std::string, std::string> FLinks;  // link prefix -> target prefix
    std::uint64_t FHardLinkedFiles = 0;
    std::shared_ptr<std::atomic<int>> FOpenListings = std::make_shared<std::atomic<int>>(0);
};

}  // namespace Quendo::Testing
