/*
 * Lets tests present listing entries and filter verdicts without a disk or a rule document. The
 * entry wraps a path, a size and attribute bits; the filter looks up exact texts in two public
 * sets. Its yes-or-no questions go through the methods that return an exclusion, so both forms
 * agree. The sets are read without a lock and must be filled before other threads start asking.
 */
#pragma once
// Listing entries and a filter made up by tests.

#include <mutex>
#include <set>
#include <string>

#include "calculation/filter/Interfaces.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/lang/ManagedDictionary.h"
#include "framework/lang/ManagedSet.h"
#include "platform/FileSystem.h"
#include "tests/support/NativePath.h"

namespace Quendo::Testing {

class TTestEntry final : public Quendo::System::IO::FilesystemWalker::IWin32FindData {
public:
    // path in either form of nativePath().
    TTestEntry(std::string_view path, std::uint64_t size, std::uint32_t attributes = 0)
        : FPath(nativePath(path)), FSize(size), FAttributes(attributes) {
        // The parent keeps its closing delimiter: "/a/b.txt" gives "/a/". Without a delimiter
        // rfind() returns npos, adding 1 wraps to 0, and the parent is empty. A path that ends in
        // a delimiter is its own parent.
        FParent = FPath.substr(0, FPath.rfind(Platform::PATH_DELIMITER) + 1);
    }
    // The same for all entries, however deep the path is.
    std::uint32_t getDepth() const override { return 0; }
    std::uint32_t getFileAttributes() const override { return FAttributes; }
    const std::string& getFilename() const override { return FPath; }
    const std::string& getParent() const override { return FParent; }
    std::uint64_t getFilesize() const override { return FSize; }
    // The bits are those of Win32 file attributes and can be combined: 0x410 is a folder that is
    // also a reparse point. The default 0 is a plain file.
    bool isDirectory() const override { return (FAttributes & 0x10) != 0; }
    bool isReparsePoint() const override { return (FAttributes & 0x400) != 0; }

private:
    std::string FPath;
    std::string FParent;
    std::uint64_t FSize;
    std::uint32_t FAttributes;
};

// Excludes exactly the folders and files it is told, and records what it was asked.
class TTestFilter final : public KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter {
public:
    using TDictionary = KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TFilterDictionary;
    using TSet = KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TFolderSet;
    using TExclusion = KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TExclusion;
    using eExclusionCause = KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::eExclusionCause;

    // Compared as exact text, including letter case and a closing delimiter: "/a" does not match
    // "/a/". Excluding a folder does not exclude the files below it; those need entries of their
    // own.
    std::set<std::string> excludedFolders;
    std::set<std::string> excludedFiles;
    // Guarded by queriesLock: calculations ask from their reading threads.
    mutable std::vector<std::string> folderQueries;
    // Mutable, like the list it guards, because the const query methods write the record.
    mutable std::mutex queriesLock;

    bool isExcludedFolder(std::string_view directoryPath) const override {
        return getFolderExclusion(directoryPath).isExcluded();
    }
    TExclusion getFolderExclusion(std::string_view directoryPath) const override {
        {
            // The lock covers only the record and is released before the lookup. Calls through
            // isExcludedFolder() are recorded here too, once each.
            const std::lock_guard lock(queriesLock);
            folderQueries.emplace_back(directoryPath);
        }
        const auto folder = excludedFolders.find(std::string(directoryPath));
        if (folder == excludedFolders.end()) return {};
        return TExclusion::inExcludedFolder(*folder);
    }
    bool isIncludedFolder(std::string_view) const override { return false; }
    bool isExcludedFile(std::string_view fullFilePath) const override {
        return getFileExclusion(fullFilePath).isExcluded();
    }
    TExclusion getFileExclusion(std::string_view fullFilePath) const override {
        if (!excludedFiles.contains(std::string(fullFilePath))) return {};
        return TExclusion::because(eExclusionCause::FILE_RULE);
    }
    // A test filter has no rules of its own.
    std::shared_ptr<TDictionary> getFilters() const override { return emptyRules(); }
    std::shared_ptr<TDictionary> getInclusionFilters() const override { return emptyRules(); }
    std::shared_ptr<TDictionary> getExclusionFilters() const override { return emptyRules(); }
    // Copies the set at the time of the call, so folders added later do not appear in a collection
    // handed out before.
    std::shared_ptr<const TSet> getExcludedFolders() const override {
        return System::Lang::Collections::ManagedSet::TManagedSet<>::fromArray(
            {excludedFolders.begin(), excludedFolders.end()});
    }

private:
    // Gives callers an empty dictionary to iterate over, so they need no special case for a filter
    // without rules.
    static std::shared_ptr<TDictionary> emptyRules() {
        return System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TFilterItemRef>::Create();
    }
};

}  // namespace Quendo::Testing
