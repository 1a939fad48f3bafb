#include "framework/io/FilesystemWalker.h"

#include <deque>

#include "framework/lang/Exceptions.h"
#include "framework/lang/RegularExpression.h"
#include "platform/ErrorCodes.h"

namespace Quendo::System::IO::FilesystemWalker {
namespace {

using Platform::FILE_ATTRIBUTE_DIRECTORY;
using Platform::FILE_ATTRIBUTE_REPARSE_POINT;

// The walk's single entry object, overwritten for every entry.
class TWin32FindDataWrapper final : public IWin32FindData {
public:
    void setFolder(const std::string& prefix) { FParent = prefix; }
    void setEntry(const Platform::TFindEntry& entry, std::uint32_t depth) {
        FData = &entry;
        FDepth = depth;
        FFilename.assign(FParent).append(entry.name);
    }

    std::uint32_t getDepth() const override { return FDepth; }
    std::uint32_t getFileAttributes() const override { return FData->attributes; }
    const std::string& getFilename() const override { return FFilename; }
    const std::string& getParent() const override { return FParent; }
    std::uint64_t getFilesize() const override { return FData->size; }
    bool isDirectory() const override { return (FData->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isReparsePoint() const override {
        return (FData->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

private:
    const Platform::TFindEntry* FData = nullptr;
    std::uint32_t FDepth = 0;
    std::string FFilename;
    std::string FParent;
};

// The chain of folders from the root to a queued folder, shared between siblings,
// for recognising a folder that a followed link leads back to.
struct TAncestor {
    Platform::TFolderIdentity identity;
    std::shared_ptr<TAncestor> parent;

    // Unlinks iteratively: a deep chain must not recurse through destructors.
    ~TAncestor() {
        auto next = std::move(parent);
        while (next && next.use_count() == 1) next = std::move(next->parent);
    }
};

bool isOnPath(const TAncestor* chain, const Platform::TFolderIdentity& identity) {
    for (; chain != nullptr; chain = chain->parent.get()) {
        if (chain->identity == identity) return true;
    }
    return false;
}

struct TQueuedFolder {
    std::string path;
    std::uint32_t depth;
    std::shared_ptr<TAncestor> ancestors;
};

bool isDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

TWin32FindDataArrayElement::TWin32FindDataArrayElement(const IWin32FindData& data)
    : FDepth(data.getDepth()),
      FFileAttributes(data.getFileAttributes()),
      FFilename(data.getFilename()),
      FParent(data.getParent()),
      FFilesize(data.getFilesize()) {}

bool TWin32FindDataArrayElement::isDirectory() const {
    return (FFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool TWin32FindDataArrayElement::isReparsePoint() const {
    return (FFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

eFILE_VISIT_RESULT TSimpleFileVisitor::onFileVisit(const IWin32FindData&) {
    return FILE_VISIT_RESULT_CONTINUE;
}

eFILE_VISIT_RESULT TSimpleFileVisitor::onDirVisit(const IWin32FindData& data) {
    if (data.getDepth() > FDepth || (!FFollowSymlinks && data.isReparsePoint())) {
        return FILE_VISIT_RESULT_SKIP_SUBTREE;
    }
    return FILE_VISIT_RESULT_CONTINUE;
}

eFILE_VISIT_RESULT TSimpleFileVisitor::onVisitFailed(const std::string& path,
                                                     std::uint32_t error) {
    if (error == Platform::ERROR_ACCESS_DENIED) return FILE_VISIT_RESULT_CONTINUE;
    throw Quendo::System::EInOutError(path + ": " + Platform::systemErrorMessage(error), error);
}

TAnonymousFileVisitor::TAnonymousFileVisitor(std::uint32_t depth, bool followSymlinks,
                                             TOnFileVisit onFileVisit, TOnDirVisit onDirVisit,
                                             TOnVisitFailed onVisitFailed)
    : TSimpleFileVisitor(depth, followSymlinks),
      FOnFileVisit(std::move(onFileVisit)),
      FOnDirVisit(std::move(onDirVisit)),
      FOnVisitFailed(std::move(onVisitFailed)) {}

eFILE_VISIT_RESULT TAnonymousFileVisitor::onFileVisit(const IWin32FindData& data) {
    return FOnFileVisit ? FOnFileVisit(data) : TSimpleFileVisitor::onFileVisit(data);
}

eFILE_VISIT_RESULT TAnonymousFileVisitor::onDirVisit(const IWin32FindData& data) {
    return FOnDirVisit ? FOnDirVisit(data) : TSimpleFileVisitor::onDirVisit(data);
}

eFILE_VISIT_RESULT TAnonymousFileVisitor::onVisitFailed(const std::string& path,
                                                        std::uint32_t error) {
    return FOnVisitFailed ? FOnVisitFailed(path, error)
                          : TSimpleFileVisitor::onVisitFailed(path, error);
}

bool TFilesystemWalker::walkFileTree(const std::string& path,
                                     const std::shared_ptr<IFileVisitor>& visitor,
                                     const Platform::IFileSystem& fs) {
    if (!visitor || path.empty()) return false;

    TWin32FindDataWrapper data;
    Platform::TFindEntry entry;
    std::deque<TQueuedFolder> queue;
    queue.push_back({path, 0, nullptr});
    bool result = true;

    while (!queue.empty()) {
        TQueuedFolder folder = std::move(queue.front());
        queue.pop_front();
        std::string& prefix = folder.path;
        if (prefix.back() != Platform::PATH_DELIMITER) prefix += Platform::PATH_DELIMITER;

        std::uint32_t error = 0;
        auto listing = fs.openListing(prefix, error);
        if (listing && isOnPath(folder.ancestors.get(), listing->getIdentity())) {
            listing->close();
            listing.reset();
            error = Platform::ERROR_CANT_RESOLVE_FILENAME;
        }
        if (!listing) {
            if (visitor->onVisitFailed(prefix, error) == FILE_VISIT_RESULT_TERMINATE) return false;
            continue;
        }

        auto self = std::make_shared<TAncestor>(
            TAncestor{listing->getIdentity(), std::move(folder.ancestors)});
        data.setFolder(prefix);
        bool listingDone = false;
        while (!listingDone) {
            switch (listing->next(entry, error)) {
                case Platform::eListResult::END:
                    listingDone = true;
                    continue;
                case Platform::eListResult::FAILED:
                    if (visitor->onVisitFailed(std::string(), error) ==
                        FILE_VISIT_RESULT_TERMINATE) {
                        return false;
                    }
                    listingDone = true;
                    continue;
                case Platform::eListResult::ENTRY_FAILED:
                    if (visitor->onVisitFailed(prefix + entry.name, error) ==
                        FILE_VISIT_RESULT_TERMINATE) {
                        return false;
                    }
                    continue;
                case Platform::eListResult::ENTRY:
                    break;
            }

            eFILE_VISIT_RESULT answer;
            if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                if (isDotOrDotDot(entry.name)) continue;
                data.setEntry(entry, folder.depth + 1);
                answer = visitor->onDirVisit(data);
                if (answer == FILE_VISIT_RESULT_CONTINUE) {
                    queue.push_back({data.getFilename(), folder.depth + 1, self});
                }
            } else {
                data.setEntry(entry, folder.depth);
                answer = visitor->onFileVisit(data);
            }
            if (answer == FILE_VISIT_RESULT_TERMINATE) return false;
            if (answer == FILE_VISIT_RESULT_SKIP_SIBLINGS) listingDone = true;
        }
        if (!listing->close()) result = false;
    }
    return result;
}

TFileFilter TFilesystemWalker::patternFilter(const std::string& pattern) {
    using Quendo::System::RegularExpressions::ERegularExpressionError;
    using Quendo::System::RegularExpressions::TRegularExpression;
    std::shared_ptr<const TRegularExpression> expression;
    try {
        expression = std::make_shared<const TRegularExpression>(pattern);
    } catch (const ERegularExpressionError&) {
        return {};
    }
    return [expression](const IWin32FindData& data) {
        return expression->isMatch(data.getFilename());
    };
}

IOptional<std::vector<std::string>> TFilesystemWalker::getFiles(const std::string& path,
                                                                TFileFilter filter,
                                                                std::uint32_t depth,
                                                                bool followSymlinks,
                                                                const Platform::IFileSystem& fs) {
    return getFilesystemEntries<std::string>(path, std::move(filter), depth, followSymlinks,
                                             stringFileVisitorFactory(), fs);
}

IOptional<std::vector<std::string>> TFilesystemWalker::getDirectories(
    const std::string& path, TFileFilter filter, std::uint32_t depth, bool followSymlinks,
    const Platform::IFileSystem& fs) {
    return getFilesystemEntries<std::string>(path, std::move(filter), depth, followSymlinks,
                                             stringDirectoryVisitorFactory(), fs);
}

IOptional<std::vector<TFindDataRef>> TFilesystemWalker::getFileDataMatching(
    const std::string& path, const std::string& pattern, std::uint32_t depth, bool followSymlinks,
    const Platform::IFileSystem& fs) {
    return getFilesystemEntriesEx<TFindDataRef>(path, pattern, depth, followSymlinks,
                                                dataFileVisitorFactory(), fs);
}

namespace {
template <typename Visitor, typename T>
const TVisitorFactory<T>& factoryOf() {
    static const TVisitorFactory<T> factory = [](std::uint32_t depth, bool followSymlinks,
                                                 TFileFilter filter) {
        return std::make_shared<Visitor>(depth, followSymlinks, std::move(filter));
    };
    return factory;
}
}  // namespace

const TVisitorFactory<std::string>& TFilesystemWalker::stringFilesystemVisitorFactory() {
    return factoryOf<TDynamicStringArrayFilesystemVisitor, std::string>();
}
const TVisitorFactory<TFindDataRef>& TFilesystemWalker::dataFilesystemVisitorFactory() {
    return factoryOf<TDynamicDataArrayFilesystemVisitor, TFindDataRef>();
}
const TVisitorFactory<std::string>& TFilesystemWalker::stringFileVisitorFactory() {
    return factoryOf<TDynamicStringArrayFileVisitor, std::string>();
}
const TVisitorFactory<TFindDataRef>& TFilesystemWalker::dataFileVisitorFactory() {
    return factoryOf<TDynamicDataArrayFileVisitor, TFindDataRef>();
}
const TVisitorFactory<std::string>& TFilesystemWalker::stringDirectoryVisitorFactory() {
    return factoryOf<TDynamicStringArrayDirectoryVisitor, std::string>();
}
const TVisitorFactory<TFindDataRef>& TFilesystemWalker::dataDirectoryVisitorFactory() {
    return factoryOf<TDynamicDataArrayDirectoryVisitor, TFindDataRef>();
}

}  // namespace Quendo::System::IO::FilesystemWalker
