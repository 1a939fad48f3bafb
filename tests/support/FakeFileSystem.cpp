/*
 * Keeps a folder tree in two maps: FFolders leads from a native path with trailing delimiter to
 * that folder's record, FLinks from a link's prefix to its target's. The set-up calls convert
 * their paths with nativePath and fill the records with entries and planned failures. The queries
 * take native paths as they are, resolve links and look the result up in FFolders. openListing
 * hands out a TFakeListing that replays a record by reference and counts itself in the shared
 * FOpenListings, so set-up must be finished before listings are read.
 */
#include "tests/support/FakeFileSystem.h"

#include <new>

#include "platform/ErrorCodes.h"
#include "platform/PathText.h"
#include "tests/support/NativePath.h"

namespace Quendo::Testing {
namespace {

constexpr char DELIMITER = Platform::PATH_DELIMITER;

std::string withDelimiter(std::string path) {
    if (path.empty() || path.back() != DELIMITER) path += DELIMITER;
    return path;
}

// Splits "a/b/c" into parent "a/b/" and name "c".
std::pair<std::string, std::string> splitPath(const std::string& path) {
    // The search starts one character before the last, so a trailing delimiter is passed over and
    // stays in the name: "/q/a/" gives "/q/" and "a/". Callers that pass folders strip it from the
    // name.
    const auto cut = path.find_last_of(DELIMITER, path.size() - 2);
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

// The folder's path without its delimiter; a root keeps it.
std::string stripDelimiter(std::string path) {
    if (path.size() > 1 && path.back() == DELIMITER && !Platform::isRootText(path)) path.pop_back();
    return path;
}

class TFakeListing final : public Platform::IDirectoryListing {
public:
    TFakeListing(const std::vector<Platform::TFindEntry>& entries,
                 const std::map<std::string, std::uint32_t>& entryFailures, std::size_t failAfter,
                 std::uint32_t failError, bool failClose, std::uint64_t inode,
                 std::shared_ptr<std::atomic<int>> openCount)
        : FEntries(entries),
          FEntryFailures(entryFailures),
          FFailAfter(failAfter),
          FFailError(failError),
          FFailClose(failClose),
          FInode(inode),
          FOpenCount(std::move(openCount)) {
        ++*FOpenCount;
    }
    ~TFakeListing() override {
        if (!FClosed) --*FOpenCount;
    }

    // A listing opened through a folder link has the same identity as one of its target, since
    // openListing resolves both to one record.
    Platform::TFolderIdentity getIdentity() const override { return {1, FInode}; }

    Platform::eListResult next(Platform::TFindEntry& entry, std::uint32_t& error) override {
        // Tested before the end of the list, so a limit equal to the number of entries fails where
        // END would come. With a limit of 2, two entries are delivered and each later call fails,
        // as FNext stays put. The default SIZE_MAX is not reached.
        if (FNext == FFailAfter) {
            error = FFailError;
            return Platform::eListResult::FAILED;
        }
        if (FNext == FEntries.size()) return Platform::eListResult::END;
        entry = FEntries[FNext++];
        // The entry is already filled in and FNext has moved on, so the caller knows which entry
        // failed and can continue with the next.
        if (auto f = FEntryFailures.find(entry.name); f != FEntryFailures.end()) {
            error = f->second;
            return Platform::eListResult::ENTRY_FAILED;
        }
        return Platform::eListResult::ENTRY;
    }

    // The count drops on the first call alone, even when the close is set to report failure;
    // FClosed keeps a second close or the destructor from lowering it again.
    bool close() override {
        if (!FClosed) --*FOpenCount;
        FClosed = true;
        return !FFailClose;
    }

private:
    // Refers into the folder's record, which must stay alive and unchanged while the listing is
    // read. Map nodes do not move, so adding other folders leaves it valid.
    const std::vector<Platform::TFindEntry>& FEntries;
    const std::map<std::string, std::uint32_t>& FEntryFailures;
    std::size_t FFailAfter;
    std::uint32_t FFailError;
    bool FFailClose;
    std::uint64_t FInode;
    // Shared ownership lets a listing that outlives the file system still lower the count when it
    // is destroyed.
    std::shared_ptr<std::atomic<int>> FOpenCount;
    std::size_t FNext = 0;
    bool FClosed = false;
};

}  // namespace

TFakeFileSystem::TFolder& TFakeFileSystem::folder(const std::string& prefix) {
    auto [it, added] = FFolders.try_emplace(prefix);
    // The size already includes the new record, so inodes run from 1 in order of creation and stay
    // unique, as no folder is ever removed.
    if (added) it->second.inode = FFolders.size();
    return it->second;
}

void TFakeFileSystem::addFolder(const std::string& path) {
    const std::string prefix = withDelimiter(nativePath(path));
    // Returning here keeps a known folder from being entered in its parent twice.
    if (FFolders.contains(prefix)) return;
    // The first folder added becomes the root of the tree and gets no parent. After
    // addFolder("/q"), adding "/q/a/b" recurses to "/q/a/", stops at "/q/", and then enters "a"
    // and "b" in their parents.
    if (!FFolders.empty() && !Platform::isRootText(prefix)) {
        const auto [parent, name] = splitPath(prefix);
        addFolder(parent);
        folder(parent).entries.push_back(
            {stripDelimiter(name), Platform::FILE_ATTRIBUTE_DIRECTORY, 0});
    }
    folder(prefix);
}

void TFakeFileSystem::addFile(const std::string& path, std::uint64_t size,
                              std::uint32_t attributes) {
    const auto [parent, name] = splitPath(nativePath(path));
    addFolder(parent);
    // Duplicates are not looked for: adding the same path twice lists it twice.
    folder(parent).entries.push_back({name, attributes, size});
}

void TFakeFileSystem::addHardLinks(const std::vector<std::string>& links, std::uint64_t size) {
    const Platform::TFileIdentity identity{2, ++FHardLinkedFiles};
    for (const auto& path : links) {
        const auto [parent, name] = splitPath(nativePath(path));
        addFolder(parent);
        folder(parent).entries.push_back(
            {name, 0, size, static_cast<std::uint32_t>(links.size()), identity});
    }
}

void TFakeFileSystem::addFolderLink(const std::string& path, const std::string& target) {
    const auto [parent, name] = splitPath(withDelimiter(nativePath(path)));
    addFolder(parent);
    folder(parent).entries.push_back(
        {stripDelimiter(name),
         Platform::FILE_ATTRIBUTE_DIRECTORY | Platform::FILE_ATTRIBUTE_REPARSE_POINT, 0});
    // The target need not exist yet; if it is never added, opening the link gives
    // ERROR_PATH_NOT_FOUND.
    FLinks[withDelimiter(nativePath(path))] = withDelimiter(nativePath(target));
}

void TFakeFileSystem::failOpen(const std::string& path, std::uint32_t error) {
    // Add the folder first. folder() would create a missing record without an entry in the parent,
    // and a later addFolder would find that record and return early.
    folder(withDelimiter(nativePath(path))).openError = error;
}

void TFakeFileSystem::failListingAfter(const std::string& path, std::size_t entries,
                                       std::uint32_t error) {
    auto& f = folder(withDelimiter(nativePath(path)));
    f.failAfter = entries;
    f.failError = error;
}

void TFakeFileSystem::failEntry(const std::string& path, std::uint32_t error) {
    const auto [parent, name] = splitPath(nativePath(path));
    // The key has to equal the entry's name, so path takes no trailing delimiter, even for a
    // folder.
    folder(parent).entryFailures[name] = error;
}

void TFakeFileSystem::failClose(const std::string& path) {
    folder(withDelimiter(nativePath(path))).failClose = true;
}

void TFakeFileSystem::failAllocation(const std::string& path) {
    folder(withDelimiter(nativePath(path))).failAllocation = true;
}

// Follows links: a prefix below a link continues below its target.
std::string TFakeFileSystem::resolve(std::string prefix) const {
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [link, target] : FLinks) {
            // Both sides end in a delimiter, so the link "/q/l/" does not catch "/q/l2/".
            if (prefix.starts_with(link)) {
                prefix = target + prefix.substr(link.size());
                changed = true;
                // The prefix has changed, so the search starts over: the target may itself lie
                // below another link.
                break;
            }
        }
    }
    return prefix;
}

std::unique_ptr<Platform::IDirectoryListing> TFakeFileSystem::openListing(
    const std::string& path, std::uint32_t& error) const {
    const auto it = FFolders.find(resolve(path));
    if (it == FFolders.end()) {
        error = Platform::ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    const TFolder& f = it->second;
    // Comes before openError, so a folder set up with both failures throws.
    if (f.failAllocation) throw std::bad_alloc();
    if (f.openError != 0) {
        error = f.openError;
        return nullptr;
    }
    return std::make_unique<TFakeListing>(f.entries, f.entryFailures, f.failAfter, f.failError,
                                          f.failClose, f.inode, FOpenListings);
}

bool TFakeFileSystem::describeEntry(const std::string& path, Platform::TFindEntry& entry,
                                    std::uint32_t& error) const {
    // Just the parent is resolved, so a link is described as its own reparse point entry, not as
    // its target. The path must have no trailing delimiter, since names are stored without one.
    const auto [parent, name] = splitPath(path);
    if (const auto it = FFolders.find(resolve(parent)); it != FFolders.end()) {
        for (const auto& candidate : it->second.entries) {
            if (candidate.name == name) {
                entry = candidate;
                return true;
            }
        }
    }
    error = Platform::ERROR_PATH_NOT_FOUND;
    return false;
}

Platform::ePathKind TFakeFileSystem::pathKind(const std::string& path) const {
    if (FFolders.contains(resolve(withDelimiter(path)))) return Platform::ePathKind::FOLDER;
    Platform::TFindEntry entry;
    std::uint32_t error = 0;
    return describeEntry(stripDelimiter(path), entry, error) ? Platform::ePathKind::FILE
                                                             : Platform::ePathKind::MISSING;
}

std::string TFakeFileSystem::canonicalPath(const std::string& path) const {
    switch (pathKind(path)) {
        case Platform::ePathKind::FOLDER:
            return stripDelimiter(resolve(withDelimiter(path)));
        case Platform::ePathKind::FILE: {
            const auto [parent, name] = splitPath(stripDelimiter(path));
            // Links above the file are resolved and its name is kept: with "/q/l" leading to
            // "/q/a", "/q/l/f.txt" becomes "/q/a/f.txt".
            return resolve(parent) + name;
        }
        case Platform::ePathKind::MISSING:
            break;
    }
    // An empty text tells the caller that the path is missing.
    return {};
}

}  // namespace Quendo::Testing
