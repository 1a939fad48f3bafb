/*
 * Walks a folder tree breadth first and reports what it finds to a visitor, whose answers decide
 * whether the walk goes on, leaves out a subtree or stops. walkFileTree takes folder listings from
 * a prefetcher and keeps its own queue of depths and ancestors in step with it; the ancestors
 * serve to detect folders that contain themselves through links. The visitor classes supply
 * default answers, which callers can replace with functions. The remaining methods collect paths
 * or entry data into lists by handing a visitor factory to a shared template.
 */
#include "framework/io/FilesystemWalker.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "framework/io/FolderPrefetcher.h"
#include "framework/lang/Exceptions.h"
#include "framework/lang/RegularExpression.h"
#include "platform/ErrorCodes.h"

namespace Quendo::System::IO::FilesystemWalker {
namespace {

using Platform::FILE_ATTRIBUTE_DIRECTORY;
using Platform::FILE_ATTRIBUTE_REPARSE_POINT;

// One link of the chain from a folder up to the root. Subfolders of one folder share its node, so
// a chain lives as long as some queued folder below it still needs it.
struct TAncestor {
    Platform::TFolderIdentity identity;
    std::shared_ptr<TAncestor> parent;

    // Unlinks iteratively: a deep chain must not recurse through destructors.
    ~TAncestor() {
        // Each round takes the parent out of a node before that node dies, so its own destructor
        // finds nothing left to unlink. The loop stops at the first node that somebody else still
        // holds, because the rest of the chain belongs to that holder too.
        auto next = std::move(parent);
        while (next && next.use_count() == 1) next = std::move(next->parent);
    }
};

// Only ancestors count: a folder reached twice by separate branches is not a loop and is walked
// twice. A null chain, as the root has, gives false.
bool isOnPath(const TAncestor* chain, const Platform::TFolderIdentity& identity) {
    for (; chain != nullptr; chain = chain->parent.get()) {
        if (chain->identity == identity) return true;
    }
    return false;
}

// What the walk keeps per queued folder besides its path (which the prefetcher holds).
struct TQueuedFolder {
    // The root has depth 0. Its files are reported with 0, its subfolders with 1.
    std::uint32_t depth;
    std::shared_ptr<TAncestor> ancestors;
};

// These two entries stand for the folder itself and its parent; following them would lead the walk
// back to where it came from.
bool isDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}

// Folders a worker may read ahead of the walk; with file work, per reading thread,
// so that a walking thread kept off its core for a moment does not stall them all.
constexpr std::size_t kPrefetchWindow = 64;

}  // namespace

// Copies the values out, because the walk reuses a single wrapper for its entries. Whoever wants
// to keep an entry beyond the visitor call needs such a copy.
TWin32FindDataArrayElement::TWin32FindDataArrayElement(const IWin32FindData& data)
    : FDepth(data.getDepth()),
      FFileAttributes(data.getFileAttributes()),
      FFilename(data.getFilename()),
      FParent(data.getParent()),
      FFilesize(data.getFilesize()),
      FLinkCount(data.getLinkCount()),
      FFileIdentity(data.getFileIdentity()) {}

bool TWin32FindDataWrapper::isDirectory() const {
    return (FAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
// Independent of the directory bit: an entry may carry both, and onDirVisit relies on that to
// recognise links among folders.
bool TWin32FindDataWrapper::isReparsePoint() const {
    return (FAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool TWin32FindDataArrayElement::isDirectory() const {
    return (FFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool TWin32FindDataArrayElement::isReparsePoint() const {
    return (FFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

eFILE_VISIT_RESULT TSimpleFileVisitor::onFileVisit(const IWin32FindData&) {
    return FILE_VISIT_RESULT_CONTINUE;
}

// With FDepth 0 the root's subfolders arrive with depth 1 and are skipped, so only the root's own
// files are seen; with FDepth 1 those subfolders are entered, but none below them.
eFILE_VISIT_RESULT TSimpleFileVisitor::onDirVisit(const IWin32FindData& data) {
    if (data.getDepth() > FDepth || (!FFollowSymlinks && data.isReparsePoint())) {
        return FILE_VISIT_RESULT_SKIP_SUBTREE;
    }
    return FILE_VISIT_RESULT_CONTINUE;
}

// Folders without access are passed over. Any other error throws, and as walkFileTree does not
// catch it, the exception ends the walk and reaches the caller.
eFILE_VISIT_RESULT TSimpleFileVisitor::onVisitFailed(const std::string& path, std::uint32_t error) {
    if (error == Platform::ERROR_ACCESS_DENIED) return FILE_VISIT_RESULT_CONTINUE;
    throw Quendo::System::EInOutError(path + ": " + Platform::systemErrorMessage(error), error);
}

// An empty function keeps the inherited behaviour for that event.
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

// A supplied function replaces the depth and link checks entirely, so it has to apply its own
// limits.
eFILE_VISIT_RESULT TAnonymousFileVisitor::onDirVisit(const IWin32FindData& data) {
    return FOnDirVisit ? FOnDirVisit(data) : TSimpleFileVisitor::onDirVisit(data);
}

eFILE_VISIT_RESULT TAnonymousFileVisitor::onVisitFailed(const std::string& path,
                                                        std::uint32_t error) {
    return FOnVisitFailed ? FOnVisitFailed(path, error)
                          : TSimpleFileVisitor::onVisitFailed(path, error);
}

// False means a missing visitor or path, a TERMINATE answer, or a folder that did not close
// properly. Errors that the visitor was told about and chose to pass over do not make the result
// false.
bool TFilesystemWalker::walkFileTree(const std::string& path,
                                     const std::shared_ptr<IFileVisitor>& visitor,
                                     const Platform::IFileSystem& fs,
                                     const TFolderGate& enterFolder,
                                     const TFolderFileWork* fileWork) {
    if (!visitor || path.empty()) return false;

    using FolderPrefetcher::TFolderPrefetcher;
    // The walking thread counts as one of the readers: 4 readers give 3 workers and a window of 64
    // * 4 = 256 folders. The max keeps 0 readers from wrapping around in the unsigned subtraction.
    const unsigned workers = fileWork == nullptr ? TFolderPrefetcher::defaultWorkers()
                                                 : std::max(fileWork->readers, 1u) - 1;
    TFolderPrefetcher folders(
        fs, workers, kPrefetchWindow * (workers + 1),
        fileWork == nullptr ? nullptr : fileWork->abort,
        fileWork == nullptr ? FolderPrefetcher::TFolderJudge{} : fileWork->judgeFiles);
    std::deque<TQueuedFolder> queue;  // parallel to the prefetcher's folders
    std::string root = path;
    // Entry names are appended directly to the prefix, so it must end with a delimiter.
    if (root.back() != Platform::PATH_DELIMITER) root += Platform::PATH_DELIMITER;
    folders.push(std::move(root));
    queue.push_back({0, nullptr});

    TWin32FindDataWrapper data;
    bool result = true;
    while (!folders.empty()) {
        // Both queues are popped together here and pushed together below. If one got ahead,
        // folders would be paired with the depth and ancestors of others.
        const auto contents = folders.pop();
        TQueuedFolder folder = std::move(queue.front());
        queue.pop_front();
        const std::string& prefix = contents->prefix;

        std::uint32_t error = contents->openError;
        // The identity is compared only after a successful open. A loop is then treated like a
        // folder that could not be opened.
        if (error == 0 && isOnPath(folder.ancestors.get(), contents->identity)) {
            error = Platform::ERROR_CANT_RESOLVE_FILENAME;
        }
        if (error != 0) {
            // Only TERMINATE matters here; after any other answer the next queued folder follows.
            if (visitor->onVisitFailed(prefix, error) == FILE_VISIT_RESULT_TERMINATE) return false;
            continue;
        }
        // A refused folder is left without a visitor call, but a failed close still counts against
        // the result.
        if (enterFolder && !enterFolder(contents->identity)) {
            if (!contents->closed) result = false;
            continue;
        }

        // The declared destructor leaves TAncestor without a move constructor, so the temporary is
        // copied. The copy already shares the parent when the temporary dies, which is why the
        // unlinking stops at once and the chain survives.
        auto self =
            std::make_shared<TAncestor>(TAncestor{contents->identity, std::move(folder.ancestors)});
        data.setFolder(prefix);
        bool skipSiblings = false;
        if (fileWork != nullptr) {
            // Handles the folder's files in one go, before its subfolders are visited.
            // SKIP_SIBLINGS here drops the subfolders as well.
            const eFILE_VISIT_RESULT answer = fileWork->onFolderFiles(*contents);
            if (answer == FILE_VISIT_RESULT_TERMINATE) return false;
            skipSiblings = answer == FILE_VISIT_RESULT_SKIP_SIBLINGS;
        }
        for (const auto& item : contents->items) {
            if (skipSiblings) break;
            const std::string_view name = contents->name(item);
            if (item.error != 0) {
                const std::string entryPath = prefix + std::string(name);
                if (visitor->onVisitFailed(entryPath, item.error) == FILE_VISIT_RESULT_TERMINATE) {
                    return false;
                }
                continue;
            }
            eFILE_VISIT_RESULT answer;
            if ((item.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                if (isDotOrDotDot(name)) continue;
                data.setEntry(name, item, folder.depth + 1);
                answer = visitor->onDirVisit(data);
                // With SKIP_SUBTREE the folder is simply not queued, and the loop goes on to its
                // siblings.
                if (answer == FILE_VISIT_RESULT_CONTINUE) {
                    folders.push(data.getFilename() + Platform::PATH_DELIMITER, folder.depth + 1);
                    queue.push_back({folder.depth + 1, self});
                }
            } else if (fileWork != nullptr) {
                // The files were already dealt with by onFolderFiles above.
                continue;
            } else {
                data.setEntry(name, item, folder.depth);
                answer = visitor->onFileVisit(data);
            }
            if (answer == FILE_VISIT_RESULT_TERMINATE) return false;
            // Ends this folder's remaining entries only; subfolders queued before this answer are
            // still walked.
            if (answer == FILE_VISIT_RESULT_SKIP_SIBLINGS) {
                skipSiblings = true;
                break;
            }
        }
        // An error of the listing as a whole is reported after the entries that were read, with an
        // empty path. It is not reported when the siblings were skipped.
        if (!skipSiblings && contents->failError != 0 &&
            visitor->onVisitFailed(std::string(), contents->failError) ==
                FILE_VISIT_RESULT_TERMINATE) {
            return false;
        }
        if (!contents->closed) result = false;
    }
    return result;
}

// An invalid pattern gives an empty filter instead of an exception, so callers must expect one.
TFileFilter TFilesystemWalker::patternFilter(const std::string& pattern) {
    using Quendo::System::RegularExpressions::ERegularExpressionError;
    using Quendo::System::RegularExpressions::TRegularExpression;
    std::shared_ptr<const TRegularExpression> expression;
    try {
        expression = std::make_shared<const TRegularExpression>(pattern);
    } catch (const ERegularExpressionError&) {
        return {};
    }
    // Copies of the filter share the one compiled expression, which lives as long as the last of
    // them.
    return [expression](const IWin32FindData& data) {
        return expression->isMatch(data.getFilename());
    };
}

// This method and getDirectories differ only in the factory they pass, which decides what kind of
// entry is collected.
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

// Hands on the pattern as text, unlike the two methods above, which take a ready filter.
IOptional<std::vector<TFindDataRef>> TFilesystemWalker::getFileDataMatching(
    const std::string& path, const std::string& pattern, std::uint32_t depth, bool followSymlinks,
    const Platform::IFileSystem& fs) {
    return getFilesystemEntriesEx<TFindDataRef>(path, pattern, depth, followSymlinks,
                                                dataFileVisitorFactory(), fs);
}

namespace {
// Each combination of visitor and element type gets its own static factory, created on first use,
// so the returned reference stays valid. Each call of the factory makes a new visitor.
template <typename Visitor, typename T>
const TVisitorFactory<T>& factoryOf() {
    static const TVisitorFactory<T> factory = [](std::uint32_t depth, bool followSymlinks,
                                                 TFileFilter filter) {
        return std::make_shared<Visitor>(depth, followSymlinks, std::move(filter));
    };
    return factory;
}
}  // namespace

// In this and the following accessors the element type must fit the visitor class: std::string for
// the string visitors, TFindDataRef for the data visitors.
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
