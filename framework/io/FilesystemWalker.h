#pragma once
// Breadth-first traversal of folder trees with visitor call-backs, ready-made
// visitors, and convenience operations that collect entries into arrays.
//
// The walk reports every entry of a folder before any entry of its sub-folders,
// and lists sub-folders in the order the visitor accepted them. The visitor is
// called only on the calling thread; meanwhile background threads read the queued
// folders ahead (at most 64), so listing overlaps with the visitor's work. Visitor
// exceptions pass through to the caller (open listings are closed on the way).
// Errors reach the visitor's onVisitFailed with a Windows-numbered code
// (platform/ErrorCodes.h); the walk itself never throws for file-system trouble.
//
// Symbolic links and mount points are reparse points. The ready-made visitors do
// not enter them unless follow-links is set; a followed link that leads back into
// a folder on the current path is not listed again but reported to onVisitFailed
// with ERROR_CANT_RESOLVE_FILENAME, so a link loop cannot keep the walk going.
//
// A folder's files may instead be judged where the folder is read (TFolderFileWork):
// on the background thread that read it, or on the calling thread when it read it
// itself. The visitor then hears of the folder's files in one call, before the
// folder's sub-folders, and onFileVisit is not called.
//
// A folder gate lets a caller decide, by the folder's identity (device and inode),
// whether a folder is listed at all: several walks that share one record of the
// folders they listed thus list every folder once, however it was reached.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/io/FolderPrefetcher.h"
#include "framework/lang/Monads.h"
#include "platform/FileSystem.h"

namespace Quendo::System::IO::FilesystemWalker {

using Quendo::System::Lang::Functional::Monads::IOptional;

// Depth that means "no limit".
inline constexpr std::uint32_t DEPTH_UNLIMITED = 0xFFFFFFFFu;

// One listed entry. The walker hands visitors a single object that it overwrites
// for every entry: it describes the current entry only during the call-back, so a
// visitor that keeps entries copies them (TWin32FindDataArrayElement).
class IWin32FindData {
public:
    virtual ~IWin32FindData() = default;
    // Folder: its level below the root (direct sub-folders have 1). File: the
    // depth of the folder being listed (files directly in the root have 0).
    virtual std::uint32_t getDepth() const = 0;
    virtual std::uint32_t getFileAttributes() const = 0;
    // The listed folder with a trailing delimiter, followed by the entry's name.
    virtual const std::string& getFilename() const = 0;
    // The listed folder with a trailing delimiter.
    virtual const std::string& getParent() const = 0;
    // Meaningful for files only.
    virtual std::uint64_t getFilesize() const = 0;
    virtual bool isDirectory() const = 0;
    virtual bool isReparsePoint() const = 0;
    // Hard links to a file, where the listing tells them (Platform::TFindEntry);
    // 0 when not known and for folders and links. With more than one, the file's
    // identity is the same under each of its links.
    virtual std::uint32_t getLinkCount() const { return 0; }
    virtual Platform::TFileIdentity getFileIdentity() const { return {}; }
};

enum eFILE_VISIT_RESULT : std::uint8_t {
    FILE_VISIT_RESULT_CONTINUE,       // go on; a folder is queued for listing
    FILE_VISIT_RESULT_TERMINATE,      // stop the whole walk; its result becomes false
    FILE_VISIT_RESULT_SKIP_SUBTREE,   // go on without entering this folder
    FILE_VISIT_RESULT_SKIP_SIBLINGS,  // report no further entries of the folder being listed
};

class IFileVisitor {
public:
    virtual ~IFileVisitor() = default;
    virtual eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& data) = 0;
    virtual eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data) = 0;
    // path: the folder (with trailing delimiter) that could not be listed, the
    // entry whose details could not be read, or empty when a listing broke down.
    virtual eFILE_VISIT_RESULT onVisitFailed(const std::string& path, std::uint32_t error) = 0;
};

// Answers true for entries to collect.
using TFileFilter = std::function<bool(const IWin32FindData&)>;

// An independent copy of an entry.
class TWin32FindDataArrayElement final : public IWin32FindData {
public:
    explicit TWin32FindDataArrayElement(const IWin32FindData& data);
    std::uint32_t getDepth() const override { return FDepth; }
    std::uint32_t getFileAttributes() const override { return FFileAttributes; }
    const std::string& getFilename() const override { return FFilename; }
    const std::string& getParent() const override { return FParent; }
    std::uint64_t getFilesize() const override { return FFilesize; }
    bool isDirectory() const override;
    bool isReparsePoint() const override;
    std::uint32_t getLinkCount() const override { return FLinkCount; }
    Platform::TFileIdentity getFileIdentity() const override { return FFileIdentity; }

private:
    std::uint32_t FDepth;
    std::uint32_t FFileAttributes;
    std::string FFilename;
    std::string FParent;
    std::uint64_t FFilesize;
    std::uint32_t FLinkCount;
    Platform::TFileIdentity FFileIdentity;
};

// The walk's entry object, overwritten for every entry; also for callers that
// describe the entries of a folder's contents one after the other.
class TWin32FindDataWrapper final : public IWin32FindData {
public:
    void setFolder(const std::string& prefix) { FParent = prefix; }
    void setEntry(std::string_view name, const FolderPrefetcher::TFolderContents::TItem& item,
                  std::uint32_t depth) {
        FFilename.assign(FParent).append(name);
        FAttributes = item.attributes;
        FFilesize = item.size;
        FDepth = depth;
        FLinkCount = item.linkCount;
        FFileIdentity = item.identity;
    }

    std::uint32_t getDepth() const override { return FDepth; }
    std::uint32_t getFileAttributes() const override { return FAttributes; }
    const std::string& getFilename() const override { return FFilename; }
    const std::string& getParent() const override { return FParent; }
    std::uint64_t getFilesize() const override { return FFilesize; }
    bool isDirectory() const override;
    bool isReparsePoint() const override;
    std::uint32_t getLinkCount() const override { return FLinkCount; }
    Platform::TFileIdentity getFileIdentity() const override { return FFileIdentity; }

private:
    std::uint32_t FAttributes = 0;
    std::uint64_t FFilesize = 0;
    std::uint32_t FDepth = 0;
    std::uint32_t FLinkCount = 0;
    Platform::TFileIdentity FFileIdentity;
    std::string FFilename;
    std::string FParent;
};

// Enters folders up to depth FDepth and, unless FFollowSymlinks, no reparse points.
// onVisitFailed passes over access-denied (5) silently and raises EInOutError
// "<path>: <system text>" for every other error.
class TSimpleFileVisitor : public IFileVisitor {
public:
    TSimpleFileVisitor(std::uint32_t depth, bool followSymlinks)
        : FDepth(depth), FFollowSymlinks(followSymlinks) {}
    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& data) override;
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data) override;
    eFILE_VISIT_RESULT onVisitFailed(const std::string& path, std::uint32_t error) override;

protected:
    std::uint32_t FDepth;
    bool FFollowSymlinks;
};

// A visitor built from function references; an empty one means the
// TSimpleFileVisitor behaviour for that call-back.
class TAnonymousFileVisitor : public TSimpleFileVisitor {
public:
    using TOnFileVisit = std::function<eFILE_VISIT_RESULT(const IWin32FindData&)>;
    using TOnDirVisit = std::function<eFILE_VISIT_RESULT(const IWin32FindData&)>;
    using TOnVisitFailed = std::function<eFILE_VISIT_RESULT(const std::string&, std::uint32_t)>;

    TAnonymousFileVisitor(std::uint32_t depth, bool followSymlinks, TOnFileVisit onFileVisit,
                          TOnDirVisit onDirVisit, TOnVisitFailed onVisitFailed);
    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& data) override;
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data) override;
    eFILE_VISIT_RESULT onVisitFailed(const std::string& path, std::uint32_t error) override;

private:
    TOnFileVisit FOnFileVisit;
    TOnDirVisit FOnDirVisit;
    TOnVisitFailed FOnVisitFailed;
};

// A visitor that produces an array of T.
template <typename T>
class TDynamicArrayFilesystemVisitor : public TSimpleFileVisitor {
public:
    using TSimpleFileVisitor::TSimpleFileVisitor;
    // Hands over the collected array, trimmed to its length; the visitor is empty
    // afterwards.
    virtual std::vector<T> getArray() = 0;

protected:
    virtual T convert(const IWin32FindData& data) const = 0;
};

// Collects every entry its filter accepts (an empty filter accepts everything),
// also entries it answers SKIP_SUBTREE for. Room for 2^20 entries is reserved up
// front and grows by 10 % when full.
template <typename T>
class TDynamicArrayFilesystemVisitorEx : public TDynamicArrayFilesystemVisitor<T> {
public:
    TDynamicArrayFilesystemVisitorEx(std::uint32_t depth, bool followSymlinks, TFileFilter filter)
        : TDynamicArrayFilesystemVisitor<T>(depth, followSymlinks), FFilter(std::move(filter)) {
        FArray.reserve(kInitialLength);
    }

    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& data) override {
        const auto answer = TSimpleFileVisitor::onFileVisit(data);
        collect(data);
        return answer;
    }
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data) override {
        const auto answer = TSimpleFileVisitor::onDirVisit(data);
        collect(data);
        return answer;
    }

    std::vector<T> getArray() override {
        FArray.shrink_to_fit();
        return std::move(FArray);
    }

protected:
    void collect(const IWin32FindData& data) {
        if (FFilter && !FFilter(data)) return;
        if (FArray.size() == FArray.capacity()) {
            FArray.reserve(FArray.capacity() + (FArray.capacity() + 9) / 10);
        }
        FArray.push_back(this->convert(data));
    }

private:
    static constexpr std::size_t kInitialLength = std::size_t{1} << 20;
    TFileFilter FFilter;
    std::vector<T> FArray;
};

// Collects files only.
template <typename T>
class TDynamicArrayFileVisitor : public TDynamicArrayFilesystemVisitorEx<T> {
public:
    using TDynamicArrayFilesystemVisitorEx<T>::TDynamicArrayFilesystemVisitorEx;
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data) override {
        return TSimpleFileVisitor::onDirVisit(data);
    }
};

// Collects folders only.
template <typename T>
class TDynamicArrayDirectoryVisitor : public TDynamicArrayFilesystemVisitorEx<T> {
public:
    using TDynamicArrayFilesystemVisitorEx<T>::TDynamicArrayFilesystemVisitorEx;
    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData&) override {
        return FILE_VISIT_RESULT_CONTINUE;
    }
};

using TFindDataRef = std::shared_ptr<IWin32FindData>;

namespace detail {
// Element conversions: full paths, or copies of the entries.
template <template <typename> class Base>
class TStringVisitor final : public Base<std::string> {
public:
    using Base<std::string>::Base;

protected:
    std::string convert(const IWin32FindData& data) const override { return data.getFilename(); }
};
template <template <typename> class Base>
class TDataVisitor final : public Base<TFindDataRef> {
public:
    using Base<TFindDataRef>::Base;

protected:
    TFindDataRef convert(const IWin32FindData& data) const override {
        return std::make_shared<TWin32FindDataArrayElement>(data);
    }
};
}  // namespace detail

using TDynamicStringArrayFilesystemVisitor =
    detail::TStringVisitor<TDynamicArrayFilesystemVisitorEx>;
using TDynamicDataArrayFilesystemVisitor = detail::TDataVisitor<TDynamicArrayFilesystemVisitorEx>;
using TDynamicStringArrayFileVisitor = detail::TStringVisitor<TDynamicArrayFileVisitor>;
using TDynamicDataArrayFileVisitor = detail::TDataVisitor<TDynamicArrayFileVisitor>;
using TDynamicStringArrayDirectoryVisitor = detail::TStringVisitor<TDynamicArrayDirectoryVisitor>;
using TDynamicDataArrayDirectoryVisitor = detail::TDataVisitor<TDynamicArrayDirectoryVisitor>;

// Answers whether the folder with this identity is listed; false passes it over
// silently (its entry was reported already, nothing below it is). Called on the
// walking thread, once per folder, before any of its entries is reported.
using TFolderGate = std::function<bool(const Platform::TFolderIdentity&)>;

// Judging a folder's files where the folder is read. judgeFiles runs on one of
// `readers` threads at a time per folder, reader telling which (below readers), in
// no particular order of folders and possibly before the walk has decided to enter
// the folder; it skips the folder entries and the entries whose details failed (the
// walk reports those). onFolderFiles runs on the walking thread, in walk order, for
// each folder entered, before the folder's sub-folders are reported; its answer acts
// as a file entry's would.
struct TFolderFileWork {
    // Threads that read folders, the walking thread included; at least 1.
    unsigned readers = 1;
    // When given, every reading ends early once it is true (judgeFiles sees
    // incomplete contents then).
    const std::atomic<bool>* abort = nullptr;
    FolderPrefetcher::TFolderJudge judgeFiles;
    std::function<eFILE_VISIT_RESULT(const FolderPrefetcher::TFolderContents&)> onFolderFiles;
};

template <typename T>
using TVisitorFactory = std::function<std::shared_ptr<TDynamicArrayFilesystemVisitor<T>>(
    std::uint32_t depth, bool followSymlinks, TFileFilter filter)>;

class TFilesystemWalker {
public:
    TFilesystemWalker() = delete;

    // Walks the tree below path; the root itself is not reported. False when path
    // is empty or visitor null (nothing is listed), when the visitor answered
    // TERMINATE, or when a listing could not be closed; true otherwise. An empty
    // gate lists every folder the visitor accepts; with fileWork, files are judged
    // by it instead of reported to onFileVisit.
    static bool walkFileTree(const std::string& path, const std::shared_ptr<IFileVisitor>& visitor,
                             const Platform::IFileSystem& fs = Platform::systemFileSystem(),
                             const TFolderGate& enterFolder = {},
                             const TFolderFileWork* fileWork = nullptr);

    // Walks with a visitor made by factory (null: EArgumentNilException "parameter
    // is not assigned"); the visitor's array when the walk answered true, else empty.
    template <typename T>
    static IOptional<std::vector<T>> getFilesystemEntries(
        const std::string& path, TFileFilter filter, std::uint32_t depth, bool followSymlinks,
        const TVisitorFactory<T>& factory,
        const Platform::IFileSystem& fs = Platform::systemFileSystem());

    // As getFilesystemEntries, collecting the entries whose full path the
    // case-insensitive, unanchored expression pattern matches; empty when the
    // pattern does not compile.
    template <typename T>
    static IOptional<std::vector<T>> getFilesystemEntriesEx(
        const std::string& path, const std::string& pattern, std::uint32_t depth,
        bool followSymlinks, const TVisitorFactory<T>& factory,
        const Platform::IFileSystem& fs = Platform::systemFileSystem());

    // Full paths of files (getFiles) or folders (getDirectories). With depth 0 the
    // entries directly in path (sub-folders are collected though not entered).
    static IOptional<std::vector<std::string>> getFiles(
        const std::string& path, TFileFilter filter, std::uint32_t depth, bool followSymlinks,
        const Platform::IFileSystem& fs = Platform::systemFileSystem());
    static IOptional<std::vector<std::string>> getDirectories(
        const std::string& path, TFileFilter filter, std::uint32_t depth, bool followSymlinks,
        const Platform::IFileSystem& fs = Platform::systemFileSystem());
    // Copies of the files whose full path matches pattern.
    static IOptional<std::vector<TFindDataRef>> getFileDataMatching(
        const std::string& path, const std::string& pattern, std::uint32_t depth,
        bool followSymlinks, const Platform::IFileSystem& fs = Platform::systemFileSystem());

    // Factories of the six collecting visitors.
    static const TVisitorFactory<std::string>& stringFilesystemVisitorFactory();
    static const TVisitorFactory<TFindDataRef>& dataFilesystemVisitorFactory();
    static const TVisitorFactory<std::string>& stringFileVisitorFactory();
    static const TVisitorFactory<TFindDataRef>& dataFileVisitorFactory();
    static const TVisitorFactory<std::string>& stringDirectoryVisitorFactory();
    static const TVisitorFactory<TFindDataRef>& dataDirectoryVisitorFactory();

private:
    static TFileFilter patternFilter(const std::string& pattern);
};

template <typename T>
IOptional<std::vector<T>> TFilesystemWalker::getFilesystemEntries(
    const std::string& path, TFileFilter filter, std::uint32_t depth, bool followSymlinks,
    const TVisitorFactory<T>& factory, const Platform::IFileSystem& fs) {
    using Quendo::System::Lang::Functional::Monads::TOptional;
    if (!factory) throw Quendo::System::EArgumentNilException("parameter is not assigned");
    auto visitor = factory(depth, followSymlinks, std::move(filter));
    if (!walkFileTree(path, visitor, fs)) return TOptional<std::vector<T>>::empty();
    return TOptional<std::vector<T>>::from(visitor->getArray());
}

template <typename T>
IOptional<std::vector<T>> TFilesystemWalker::getFilesystemEntriesEx(
    const std::string& path, const std::string& pattern, std::uint32_t depth, bool followSymlinks,
    const TVisitorFactory<T>& factory, const Platform::IFileSystem& fs) {
    TFileFilter filter = patternFilter(pattern);
    if (!filter) return {};
    return getFilesystemEntries<T>(path, std::move(filter), depth, followSymlinks, factory, fs);
}

}  // namespace Quendo::System::IO::FilesystemWalker
