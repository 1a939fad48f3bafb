/*
 * Adds up original and compressed file sizes below a set of roots on a worker thread and lets
 * other threads follow the progress. The worker first plans the roots, then walks each folder
 * tree; reader threads judge a folder's files, and the sums are added to the shared counters
 * folder by folder, while files with several hard links go through the single-file path. Until the
 * end, callers get snapshots of the counters. The end, whether regular, aborted or by an
 * exception, is one final status under the status lock, which also wakes waiters. Details are
 * stored before that status, so whoever sees a regular end finds them in place.
 */
#include "calculation/AsyncFileSizeCalculator.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>

#include "calculation/AsyncFileWalkStatus.h"
#include "calculation/FolderMeasurement.h"
#include "calculation/SizeDisplayHelper.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/NullLogger.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProcessInfo.h"

namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator {

namespace FW = Quendo::System::IO::FilesystemWalker;
namespace FolderPrefetcher = Quendo::System::IO::FolderPrefetcher;
using CalculationDetails::TCalculationDetails;
using CalculationDetails::TSizeEntry;
using Common::TAsyncFileWalkStatus;
using Common::TExclusion;
using Common::TSizeDisplayHelper;
using FW::FILE_VISIT_RESULT_CONTINUE;
using FW::FILE_VISIT_RESULT_SKIP_SUBTREE;
using FW::FILE_VISIT_RESULT_TERMINATE;
using Quendo::System::DisplayText::displayWidth;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::DisplayText::firstColumns;
using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;
using Quendo::System::Lang::Collections::ManagedSet::TManagedSet;

namespace {

constexpr char DELIMITER = Platform::PATH_DELIMITER;

// Whether path lies below folder, comparing whole path components.
bool liesInside(std::string_view path, std::string_view folder) {
    // Equal paths do not count as inside. The size check also makes the index in the next line
    // valid. The folder must not be empty, because its last character is read.
    if (path.size() <= folder.size() || !Platform::pathTextStartsWith(path, folder)) return false;
    // With "/" as delimiter, "/data/ab" is not inside "/data/a": the character at index 7 is "b".
    // A folder that ends in a delimiter, such as a root, needs no such check.
    return folder.back() == DELIMITER || path[folder.size()] == DELIMITER;
}

std::string sizeText(std::uint64_t size) {
    return TSizeDisplayHelper::getBeautifiedSizeString(size, 2, "  ");
}

// The first call only measures, the second writes. The size + 1 lets the terminating zero land on
// the string's own terminator. A negative length, which snprintf returns on an error, gives an
// empty text.
std::string format(const char* pattern, auto... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

// Counts bytes, which is enough for the size texts it is used for. Text that is too long is not
// cut.
std::string leftPadded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Pads with blanks to width columns (not bytes, so umlauts and wide characters keep
// the columns).
std::string rightPadded(std::string text, std::size_t width) {
    const std::size_t columns = displayWidth(text);
    if (columns < width) text.append(width - columns, ' ');
    return text;
}

// Why the walk broke down: running out of memory is told as such, whatever the
// library's text for it.
std::string abortReasonOf(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr)
        return Common::ABORT_REASON_OUT_OF_MEMORY;
    return e.what();
}

// Gives roots one spelling, so that "/data/" and "/data" compare as equal. A root keeps its
// delimiter, since without it "/" would become an empty path. At most one delimiter is removed.
std::string withoutTrailingDelimiter(std::string dir) {
    if (dir.size() > 1 && dir.back() == DELIMITER && !Platform::isRootText(dir)) dir.pop_back();
    return dir;
}

// Whether the walk of outer reaches inner, which lies inside it.
bool isReachedFrom(std::string_view outer, const std::string& inner,
                   const Platform::IFileSystem& fs) {
    return !firstLinkBetween(outer, inner, fs);
}

}  // namespace

// The walk enters no link and no mount point. A path that cannot be examined holds
// nothing the walk could count.
std::optional<std::string> firstLinkBetween(std::string_view outer, const std::string& inner,
                                            const Platform::IFileSystem& fs) {
    // Starts at the first component below outer; outer itself is not examined. For outer "/data"
    // and inner "/data/a/b", next is 6, so "/data/a" is examined first, then "/data/a/b", and the
    // loop ends. The caller must pass a non-empty outer that contains inner.
    std::size_t next = outer.size() + (outer.back() == DELIMITER ? 0 : 1);
    for (;;) {
        // For the last component find returns npos, which the minimum turns into the length of
        // inner.
        const std::size_t end = std::min(inner.find(DELIMITER, next), inner.size());
        Platform::TFindEntry entry;
        std::uint32_t error = 0;
        if (fs.describeEntry(inner.substr(0, end), entry, error) &&
            (entry.attributes & Platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return inner.substr(0, end);
        }
        // This check comes after the examination, so that inner itself is tested for being a link
        // too.
        if (end == inner.size()) return std::nullopt;
        next = end + 1;
    }
}

// The check for an empty folder has to come first, because liesInside reads the folder's last
// character.
bool liesBelow(std::string_view path, std::string_view folder) {
    return !folder.empty() && liesInside(path, folder);
}

// Puts the Quendo folder first and keeps files apart from folders. The order matters: walkRoots
// lets each folder in once, so a folder that several roots lead to counts for the first of them.
TWalkRoots planWalkRoots(const IUserInfo& userInfo, const Platform::IFileSystem& fs) {
    TWalkRoots plan;
    plan.quendoDir = userInfo.getQuendoDir();
    plan.quendoRoot = withoutTrailingDelimiter(plan.quendoDir);
    if (!plan.quendoRoot.empty() && fs.pathKind(plan.quendoRoot) == Platform::ePathKind::FOLDER) {
        plan.folders.push_back(plan.quendoRoot);
    }
    for (const auto& root : normaliseRoots(userInfo.getKuvoOnlineDirs(), fs)) {
        // At this point the Quendo root is either in the plan already or is no folder, so it is
        // not added a second time as an additional source.
        if (Platform::samePathText(root, plan.quendoRoot)) continue;
        switch (fs.pathKind(root)) {
            case Platform::ePathKind::FOLDER:
                plan.folders.push_back(root);
                break;
            case Platform::ePathKind::FILE: {
                // The file itself, also when the root is a link to it.
                std::string file = fs.canonicalPath(root);
                // Two roots that lead to one file, for instance the file and a link to it, have
                // the same canonical path and are planned once. An empty canonical path drops the
                // root.
                if (!file.empty() &&
                    std::find(plan.files.begin(), plan.files.end(), file) == plan.files.end()) {
                    plan.files.push_back(std::move(file));
                }
                break;
            }
            case Platform::ePathKind::MISSING:
                break;
        }
    }
    return plan;
}

// Without a Quendo folder every folder root counts as Quendo's; otherwise only the Quendo root
// does, and the others go to the additional sums.
bool TWalkRoots::countsForQuendoDir(std::string_view folderRoot) const {
    return quendoDir.empty() || Platform::samePathText(folderRoot, quendoRoot);
}

// Works in two passes: the first drops equal roots, the second drops roots that the walk of
// another root reaches anyway. From "/data/", "/data" and "/data/a" only "/data" remains. If
// "/data/a" is a link, it stays, because the walk of "/data" would not enter it.
std::vector<std::string> normaliseRoots(const std::vector<std::string>& dirs,
                                        const Platform::IFileSystem& fs) {
    std::vector<std::string> roots;
    for (const auto& dir : dirs) {
        std::string root = withoutTrailingDelimiter(dir);
        const bool known = std::any_of(roots.begin(), roots.end(), [&](const std::string& r) {
            return Platform::samePathText(r, root);
        });
        if (!known) roots.push_back(std::move(root));
    }
    std::vector<std::string> result;
    for (const auto& root : roots) {
        // Compares with the whole list and not with the result so far, so the outcome does not
        // depend on whether the outer or the inner folder was named first. Two roots cannot remove
        // each other, as the inner path must be the longer one.
        const bool reached = std::any_of(roots.begin(), roots.end(), [&](const std::string& other) {
            return !other.empty() && liesInside(root, other) && isReachedFrom(other, root, fs);
        });
        if (!reached) result.push_back(root);
    }
    return result;
}

TAsyncFileSizeCalculator::TAsyncFileSizeCalculator(
    std::shared_ptr<const IUserInfo> userInfo,
    std::shared_ptr<const ICalculationStrategy> calculationStrategy, TLoggerRef logger,
    const Platform::IFileSystem& fs)
    : FUserInfo(std::move(userInfo)),
      FCalculationStrategy(std::move(calculationStrategy)),
      FExtSizesMap(TManagedDictionary<std::string, TSizePair>::Create()),
      FAdditionalExtSizes(TManagedDictionary<std::string, TSizePair>::Create()),
      FSkippedDirs(TManagedSet<>::Create()),
      FExaminedDirs(TManagedSet<>::Create()),
      FExaminedDirSizes(TManagedDictionary<std::string, TSizePair>::Create()),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))),
      FFileSystem(fs) {
    if (!FUserInfo || !FCalculationStrategy) {
        throw Quendo::System::EArgumentNilException("dependency is not assigned");
    }
    // Publishes a first progress before the thread exists, so that getStatus has something to read
    // even before start().
    updateStatus();
}

// Sets the flag before joining, so that the wait lasts only until the walk notices it. Destroying
// a std::thread that is still joinable would end the process.
TAsyncFileSizeCalculator::~TAsyncFileSizeCalculator() {
    FIsAborted = true;
    if (FFileWalkingTask.joinable()) FFileWalkingTask.join();
}

void TAsyncFileSizeCalculator::start() {
    // Only the destructor joins the thread, so it stays joinable even after the calculation has
    // ended. One object therefore runs one calculation, and further calls do nothing.
    if (FFileWalkingTask.joinable()) return;
    FSkippedDirs = TManagedSet<>::Create();
    FExaminedDirs = TManagedSet<>::Create();
    FExaminedDirSizes = TManagedDictionary<std::string, TSizePair>::Create();
    FLastFolder.clear();
    // The pointer leads into the dictionary that was just replaced, so it must be cleared together
    // with it.
    FLastFolderSizes = nullptr;
    FTotalDirs = 0;
    FTotalFiles = 0;
    FFileWalkingTask = std::thread([this] { run(); });
}

// Returns at once. The worker stops at its next check of the flag and still publishes a final
// status, marked as aborted.
void TAsyncFileSizeCalculator::abort() {
    FIsAborted = true;
}

// Returns the final status once there is one, and before that a snapshot marked as not finished.
// If the calculation ends between the two steps, the caller gets one more snapshot, and the next
// call returns the final status.
TAsyncFileWalkStatusRef TAsyncFileSizeCalculator::getStatus() const {
    {
        Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
        if (FCurrentStatus) return FCurrentStatus;
    }
    const PublishedProgress::TProgress progress = FProgress.read();
    return std::make_shared<const TAsyncFileWalkStatus>(
        progress.currentFilesProcessed, progress.totalFilesExamined, progress.quendoFileSize,
        progress.quendoOrgFileSize, progress.additionalFileSize, progress.additionalOrgFileSize,
        false, progress.isAborted);
}

// The condition also holds after a breakdown or an abort, so the end of the wait does not mean
// success; the status tells which it was. If start() was never called, the wait lasts for the
// whole timeout.
bool TAsyncFileSizeCalculator::waitUntilFinished(std::chrono::milliseconds timeout) const {
    Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
    return lock.waitFor(FFinalStatusPublished, timeout, [this]() QUENDO_REQUIRES(FStatusLock) {
        return FCurrentStatus != nullptr;
    });
}

std::size_t TAsyncFileSizeCalculator::TFolderIdentityHash::operator()(
    const Platform::TFolderIdentity& folder) const noexcept {
    // The multiplication binds before the xor and may wrap, which is well defined for unsigned
    // numbers. Equal inode numbers on different devices give different values before hashing.
    return std::hash<std::uint64_t>()(folder.inode * 0x9E3779B97F4A7C15ULL ^ folder.device);
}

void TAsyncFileSizeCalculator::run() {
    FIsRunning = true;
    try {
        auto visitor = std::make_shared<FW::TAnonymousFileVisitor>(
            FW::DEPTH_UNLIMITED, false, [this](const IWin32FindData& d) { return onFileVisit(d); },
            [this](const IWin32FindData& d) { return onDirVisit(d); },
            [this](const std::string& path, std::uint32_t error) {
                return onVisitFailed(path, error);
            });
        if (!FIsAborted) walkRoots(visitor);
        // The details and the diagnostics come before the final status. A caller woken by that
        // status may ask for the details at once and must find them.
        if (FKeepDetails) publishDetails();
        showCalculationDiagnostics();
        // From here on updateStatus publishes the final status instead of a progress, so this must
        // be set just before the last call.
        FIsFinished = true;
        updateStatus();
    } catch (const std::exception& e) {
        // An exception leaving the thread function would end the process. Here it becomes a final
        // status with a reason, so that waiters are woken in this case too.
        FLogger->catching(&e);
        breakDown(abortReasonOf(e));
    }
}

unsigned TAsyncFileSizeCalculator::defaultReadingThreads() {
    // Keeps the number between 1 and 16: a reported 0 gives one reader, and 32 cores give 16.
    return std::clamp(Platform::usableCores(), 1u, 16u);
}

void TAsyncFileSizeCalculator::walkRoots(const std::shared_ptr<FW::IFileVisitor>& visitor) {
    const TWalkRoots plan = planWalkRoots(*FUserInfo, FFileSystem);
    // insert tells whether the identity is new, so a folder is let in only once over all roots,
    // even if it is reached under different paths.
    const FW::TFolderGate once = [this](const Platform::TFolderIdentity& folder) {
        return FWalkedFolders.insert(folder).second;
    };
    FW::TFolderFileWork fileWork;
    fileWork.readers = FReadingThreads != 0 ? FReadingThreads : defaultReadingThreads();
    fileWork.abort = &FIsAborted;
    // Each reader works with the judge at its own index, so the readers share no judge. The vector
    // must have its full size before the first walk, because growing it later would move judges in
    // use.
    FJudges.resize(fileWork.readers);
    // The readers start with each root's walk and end with it, so they see the
    // settings of the root being walked.
    fileWork.judgeFiles = [this](FolderPrefetcher::TFolderContents& contents, unsigned reader) {
        // The second setting is the same condition under which onFolderFiles reads the extension
        // sums. Change both together, or those sums are missing or made for nothing.
        const FolderJudgement::TJudgeSettings settings{
            FCalculationStrategy.get(), FCountingQuendoDir || FKeepDetails, FKeepDetails};
        contents.judgement = FJudges[reader].judge(contents, settings, FIsAborted);
    };
    fileWork.onFolderFiles = [this](const FolderPrefetcher::TFolderContents& contents) {
        return onFolderFiles(contents);
    };
    for (const auto& root : plan.folders) {
        if (FIsAborted) return;
        // Must be set before the walk starts: the readers and the visit methods read it to choose
        // between the Quendo and the additional sums.
        FCountingQuendoDir = plan.countsForQuendoDir(root);
        FW::TFilesystemWalker::walkFileTree(root, visitor, FFileSystem, once, &fileWork);
        // onFileVisit leaves out some refreshes, so this brings the published progress up to date
        // with the root just finished.
        updateStatus();
    }
    // Single files never are the Quendo folder, so they count as Quendo's only if no such folder
    // is given.
    FCountingQuendoDir = plan.quendoDir.empty();
    for (const auto& file : plan.files) {
        if (FIsAborted) return;
        visitSingleFile(file);
        updateStatus();
    }
}

// A root that is a file is counted with its own listing entry: its folder is
// listed without descending, and the entry of exactly that name is visited. A
// folder that a walk listed already has counted it.
void TAsyncFileSizeCalculator::visitSingleFile(const std::string& file) {
    const std::string_view folder = Platform::folderOfPath(file);
    const std::string_view name = Platform::nameOfPath(file);
    std::shared_ptr<FW::TWin32FindDataArrayElement> match;
    auto finder = std::make_shared<FW::TAnonymousFileVisitor>(
        0, false,
        [&](const IWin32FindData& d) {
            if (Platform::nameOfPath(d.getFilename()) != name) return FILE_VISIT_RESULT_CONTINUE;
            // Keeps the entry in an object of its own, because it is visited only after this walk
            // has ended.
            match = std::make_shared<FW::TWin32FindDataArrayElement>(d);
            return FILE_VISIT_RESULT_TERMINATE;
        },
        [](const IWin32FindData&) { return FILE_VISIT_RESULT_SKIP_SUBTREE; },
        [this](const std::string& path, std::uint32_t error) {
            return onVisitFailed(path, error);
        });
    // The gate here only asks and does not insert. If it marked the folder as walked, a second
    // file root in the same folder, say "/x/b" after "/x/a", would no longer be found.
    FW::TFilesystemWalker::walkFileTree(
        std::string(folder), finder, FFileSystem,
        [this](const Platform::TFolderIdentity& id) { return !FWalkedFolders.contains(id); });
    // There is no match if a walk has listed the folder already or if the file is gone; then
    // nothing is counted.
    if (match) onFileVisit(*match);
}

// Remembers the folder's exclusion and its size entry, so that consecutive files of one folder
// share one lookup. The pointer relies on the dictionary not moving its entries when others are
// added.
void TAsyncFileSizeCalculator::enterFolder(std::string_view folder) {
    FLastFolderExclusion = FCalculationStrategy->getFolderExclusion(folder);
    FLastFolder.assign(folder);
    FLastFolderSizes = &FExaminedDirSizes->getDictionary()[FLastFolder];
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onDirVisit(const IWin32FindData& data) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    ++FTotalDirs;
    const std::string& path = data.getFilename();
    // The marked entry equals no key of the folder sizes, so a link does not appear in the table
    // of examined directories.
    if (data.isReparsePoint()) {
        const std::string entry = path + "(Link not followed)";
        if (!FExaminedDirs->contains(entry)) {
            FExaminedDirs->add(entry);
            if (FKeepDetails) FLedger.addNotFollowed(path);
        }
        return FILE_VISIT_RESULT_SKIP_SUBTREE;
    }
    if (const TExclusion exclusion = FCalculationStrategy->getExclusion(data);
        exclusion.isExcluded() && !FSkippedDirs->contains(path)) {
        FSkippedDirs->add(path);
        if (FKeepDetails) FLedger.addFolder(path, exclusion);
    }
    if (!FExaminedDirs->contains(path)) FExaminedDirs->add(path);
    // An excluded folder is entered as well: its files count towards the original size, though not
    // towards the compressed one.
    return FILE_VISIT_RESULT_CONTINUE;
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onFileVisit(const IWin32FindData& data) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    // Files marked as offline are left out of every sum, including the number of files.
    if ((data.getFileAttributes() & Platform::FILE_ATTRIBUTE_OFFLINE) != 0)
        return FILE_VISIT_RESULT_CONTINUE;

    const std::uint64_t size = data.getFilesize();
    const std::string& path = data.getFilename();
    const bool inside = FCountingQuendoDir;
    std::uint64_t compressed = 0;
    const std::string_view folderPath = Platform::folderOfPath(path);
    // The null check is needed besides the comparison: an empty folder path would equal the
    // cleared FLastFolder while there is no entry to add to.
    if (FLastFolderSizes == nullptr || FLastFolder != folderPath) enterFolder(folderPath);
    const TExclusion exclusion =
        FCalculationStrategy->getExclusionInFolder(data, FLastFolderExclusion);
    // Must run before the counting below, since it decides whether this link counts and may take
    // back an earlier one. Files with a single link skip the lookup.
    if (data.getLinkCount() > 1 && !countsLink(data, exclusion, folderPath)) {
        return FILE_VISIT_RESULT_CONTINUE;
    }
    ++FTotalFiles;
    if (!exclusion.isExcluded()) {
        compressed = FCalculationStrategy->estimateCompressedSize(data);
        ++FCurrentFilesProcessed;
        (inside ? FQuendoFileSize : FAdditionalFileSize) += compressed;
        // The other sources' file types serve the details alone.
        if (inside || FKeepDetails) {
            const std::string_view name = Platform::nameOfPath(path);
            // The extension runs from the last dot: "a.tar.gz" counts as ".gz", a name without a
            // dot under the empty key, and ".profile" as a whole.
            const auto dot = name.rfind('.');
            auto& ext =
                (inside ? FExtSizesMap : FAdditionalExtSizes)
                    ->getDictionary()[std::string(
                        dot == std::string_view::npos ? std::string_view{} : name.substr(dot))];
            ext = TSizePair(ext.getFirst() + size, ext.getSecond() + compressed);
        }
    } else if (FKeepDetails) {
        FLedger.addFile(exclusion, folderPath, inside, size);
    }
    // For an excluded file compressed is still 0, so only the original size of its folder grows.
    TSizePair& folder = *FLastFolderSizes;
    folder = TSizePair(folder.getFirst() + size, folder.getSecond() + compressed);
    (inside ? FQuendoOrgFileSize : FAdditionalOrgFileSize) += size;
    // The refresh points: every visit after which the processed count is no multiple
    // of 2000 (the status then keeps showing the sums of the visit before).
    if (FCurrentFilesProcessed % 2000 != 0) updateStatus();
    return FILE_VISIT_RESULT_CONTINUE;
}

// Adds a whole folder from the sums a reader has made. It keeps the same books as onFileVisit does
// for one file, so a change to the counting there has to be made here and in the judge as well.
FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onFolderFiles(
    const FolderPrefetcher::TFolderContents& contents) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    // The cast relies on walkRoots, whose judgeFiles puts a judgement of this type into the
    // contents before they arrive here.
    const auto& judgement =
        static_cast<const FolderJudgement::TFolderJudgement&>(*contents.judgement);
    if (!judgement.hasFiles) return FILE_VISIT_RESULT_CONTINUE;
    const bool inside = FCountingQuendoDir;
    const std::string_view folder = Platform::folderOfPath(contents.prefix);
    // Fills the same memory as enterFolder, but with the exclusion the reader has found, so that
    // the linked files visited below need not ask the strategy again.
    FLastFolderExclusion = judgement.folderExclusion;
    FLastFolder.assign(folder);
    FLastFolderSizes = &FExaminedDirSizes->getDictionary()[FLastFolder];

    FTotalFiles += judgement.files;
    FCurrentFilesProcessed += judgement.processed;
    (inside ? FQuendoFileSize : FAdditionalFileSize) += judgement.compressedBytes;
    (inside ? FQuendoOrgFileSize : FAdditionalOrgFileSize) += judgement.originalBytes;
    TSizePair& sizes = *FLastFolderSizes;
    sizes = TSizePair(sizes.getFirst() + judgement.originalBytes,
                      sizes.getSecond() + judgement.compressedBytes);
    if (inside || FKeepDetails) {
        auto& extensions = (inside ? FExtSizesMap : FAdditionalExtSizes)->getDictionary();
        for (const auto& extension : judgement.extensions) {
            auto& ext = extensions[extension.extension];
            ext = TSizePair(ext.getFirst() + extension.originalBytes,
                            ext.getSecond() + extension.compressedBytes);
        }
    }
    if (FKeepDetails) {
        for (const auto& excluded : judgement.excluded) {
            FLedger.addFiles(excluded.exclusion, folder, inside, excluded.sum);
        }
    }
    FLinkedEntry.setFolder(contents.prefix);
    // Whether a hard link counts depends on links met in other folders, which a judge of one
    // folder cannot know. These files are therefore visited one by one, and the sums added above
    // must not contain them, or they would count twice.
    for (const std::uint32_t index : judgement.linked) {
        const auto& item = contents.items[index];
        FLinkedEntry.setEntry(contents.name(item), item, contents.depth);
        if (onFileVisit(FLinkedEntry) == FILE_VISIT_RESULT_TERMINATE) {
            return FILE_VISIT_RESULT_TERMINATE;
        }
    }
    updateStatus();
    return FILE_VISIT_RESULT_CONTINUE;
}

// Lets each file count once however many links lead to it, and prefers a link that is not
// excluded. Say a file of 100 bytes is met first under an excluded link: it counts with 100
// original bytes. A second link that is not excluded takes these back and counts itself,
// compressed size included. A third returns false and is only noted as a further link.
bool TAsyncFileSizeCalculator::countsLink(const IWin32FindData& data, const TExclusion& exclusion,
                                          std::string_view folder) {
    const std::uint64_t size = data.getFilesize();
    auto [it, first] = FLinkedFiles.try_emplace(data.getFileIdentity());
    TLinkedFile& file = it->second;
    if (first || (!file.kept && !exclusion.isExcluded())) {
        if (!first) {
            // The link left out so far becomes the further one.
            (file.inside ? FQuendoOrgFileSize : FAdditionalOrgFileSize) -= size;
            // The entry is there without a check: onFileVisit had entered that folder before the
            // earlier link was remembered, and entries are not removed. Only the original size is
            // reduced, as an excluded link added no compressed bytes.
            const auto sizes = FExaminedDirSizes->getDictionary().find(file.folder);
            sizes->second = TSizePair(sizes->second.getFirst() - size, sizes->second.getSecond());
            --FTotalFiles;
            if (FKeepDetails) {
                FLedger.takeBackFile(file.exclusion, file.folder, file.inside, size);
                FLedger.addFurtherLink(file.inside, size);
            }
        }
        file.kept = !exclusion.isExcluded();
        // Only an excluded link can be taken back later, so its place and reason are kept for that
        // case alone.
        if (!file.kept) {
            file.inside = FCountingQuendoDir;
            file.exclusion = exclusion;
            file.folder.assign(folder);
        }
        return true;
    }
    if (FKeepDetails) FLedger.addFurtherLink(FCountingQuendoDir, size);
    return false;
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onVisitFailed(const std::string& path,
                                                               std::uint32_t error) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    FLogger->error(
        format("Error visiting '%s': %u, skipping ...", escapeName(path).c_str(), error));
    // Counts every failure, while the list of paths stops at its limit and leaves out empty paths.
    // The count can therefore be larger than the list.
    ++FUnreadableFolders.count;
    if (!path.empty() &&
        FUnreadableFolders.paths.size() < TUnreadableFolders::UNREADABLE_PATHS_KEPT) {
        FUnreadableFolders.paths.push_back(path);
    }
    return FILE_VISIT_RESULT_CONTINUE;
}

void TAsyncFileSizeCalculator::updateStatus() {
    // After a breakdown the status with its reason stands and must not be replaced by a regular
    // one.
    if (FBrokenDown) return;
    if (!FIsFinished) {
        FProgress.publish({FCurrentFilesProcessed, FTotalFiles, FQuendoFileSize, FQuendoOrgFileSize,
                           FAdditionalFileSize, FAdditionalOrgFileSize, FIsAborted});
        return;
    }
    try {
        auto status = std::make_shared<const TAsyncFileWalkStatus>(
            FCurrentFilesProcessed, FTotalFiles, FQuendoFileSize, FQuendoOrgFileSize,
            FAdditionalFileSize, FAdditionalOrgFileSize, true, FIsAborted);
        {
            Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
            FCurrentStatus = std::move(status);
        }
        // Notifies after the lock is released, so that a woken waiter does not run into a mutex
        // that is still held.
        FFinalStatusPublished.notify_all();
    } catch (const std::exception& e) {
        FLogger->catching(&e);
        FLogger->error("Exception caught while updating calculation status.");
        breakDown(abortReasonOf(e));
    }
}

void TAsyncFileSizeCalculator::breakDown(const std::string& reason) {
    FIsAborted = true;
    // The first reason stays: a second failure changes neither the status nor its text.
    if (FBrokenDown) return;
    FBrokenDown = true;
    auto status =
        std::make_shared<const TAsyncFileWalkStatus>(FCurrentFilesProcessed, FTotalFiles, reason);
    {
        Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
        FCurrentStatus = std::move(status);
    }
    FFinalStatusPublished.notify_all();
}

// Nothing is stored here before publishDetails has run, and that happens only if FKeepDetails is
// set, so callers must expect an empty pointer.
std::shared_ptr<const TCalculationDetails> TAsyncFileSizeCalculator::getDetails() const {
    Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
    return FDetails;
}

namespace {

// The count largest entries of the dictionaries by compressed size (ties by name),
// entries of equal key (as key makes it) added up.
std::vector<TSizeEntry> largestEntries(std::initializer_list<TSizeDictionary*> dictionaries,
                                       std::size_t count,
                                       const std::function<std::string(const std::string&)>& key) {
    std::unordered_map<std::string, TSizeEntry> merged;
    for (TSizeDictionary* dictionary : dictionaries) {
        for (const auto& [name, sizes] : dictionary->getDictionary()) {
            TSizeEntry& entry = merged[key(name)];
            entry.originalBytes += sizes.getFirst();
            entry.compressedBytes += sizes.getSecond();
        }
    }
    std::vector<TSizeEntry> entries;
    entries.reserve(merged.size());
    for (auto& [name, entry] : merged) {
        entry.name = name;
        entries.push_back(std::move(entry));
    }
    // The names are unique after merging, so the order is fully determined and does not depend on
    // the order of the hash map.
    const auto larger = [](const TSizeEntry& a, const TSizeEntry& b) {
        if (a.compressedBytes != b.compressedBytes) return a.compressedBytes > b.compressedBytes;
        return a.name < b.name;
    };
    const std::size_t kept = std::min(count, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                      entries.end(), larger);
    entries.resize(kept);
    return entries;
}

}  // namespace

void TAsyncFileSizeCalculator::publishDetails() {
    TCalculationDetails details;
    details.exclusions = FLedger.getRows();
    details.excludedFolders = FLedger.getFolders();
    details.furtherLinks = FLedger.getFurtherLinks();
    details.largestFolders =
        largestEntries({FExaminedDirSizes.get()}, TCalculationDetails::LARGEST_KEPT,
                       [](const std::string& folder) { return folder; });
    details.largestTypes =
        largestEntries({FExtSizesMap.get(), FAdditionalExtSizes.get()},
                       TCalculationDetails::LARGEST_KEPT, [](const std::string& extension) {
                           return Quendo::System::AsciiText::lowerAsciiText(extension);
                       });
    // The extension tables take in only files that are not excluded, so these sums are the
    // original bytes of the counted files, unlike FQuendoOrgFileSize, which includes the excluded
    // ones.
    for (const auto& [extension, sizes] : FExtSizesMap->getDictionary()) {
        details.countedQuendoBytes += sizes.getFirst();
    }
    for (const auto& [extension, sizes] : FAdditionalExtSizes->getDictionary()) {
        details.countedAdditionalBytes += sizes.getFirst();
    }
    if (FMeasureExcluded && !FIsAborted) {
        details =
            FolderMeasurement::measureExcludedFolders(std::move(details), FIsAborted, FFileSystem);
    }
    // Built before the lock is taken, so that callers of getStatus wait only for the exchange of a
    // pointer.
    auto published = std::make_shared<const TCalculationDetails>(std::move(details));
    Quendo::System::Lang::Synchronization::TMutexGuard lock(FStatusLock);
    FDetails = std::move(published);
}

// A logger that does not tell its level is taken to write everything.
bool TAsyncFileSizeCalculator::takesLevel(Quendo::System::Logging::Common::eLOG_LEVEL level) const {
    const auto* information =
        dynamic_cast<const Quendo::System::Logging::Common::ILoggerInformation*>(FLogger.get());
    return information == nullptr ||
           Quendo::System::Logging::Common::passesLevelFilter(level, information->getLogLevel());
}

// The tables cost time on large trees (the examined folders are sorted and
// formatted), so each is built only for a logger that will write it.
void TAsyncFileSizeCalculator::showCalculationDiagnostics() {
    using namespace Quendo::System::Logging::Common;
    if (!takesLevel(LOG_LEVEL_INFO)) return;
    std::string skipped;
    for (const auto& dir : FSkippedDirs->toArray()) {
        if (!skipped.empty()) skipped += "\r\n";
        skipped += escapeName(dir);
    }
    FLogger->info("Skipped directories:\r\n" + skipped);
    if (takesLevel(LOG_LEVEL_DEBUG)) showExaminedDirectories();
    showExtensionSizes();
}

void TAsyncFileSizeCalculator::showExaminedDirectories() {
    FLogger->debug("Examined directories (> 0 Byte):");
    FLogger->debug(std::string(85, ' ') + "Original Sz Compressed Sz\r\n" + std::string(84, '-') +
                   "+-----------+---------------");
    auto examined = FExaminedDirs->toArray();
    std::sort(examined.begin(), examined.end());
    const auto& dirSizes = FExaminedDirSizes->getDictionary();
    for (const auto& dir : examined) {
        const auto it = dirSizes.find(dir);
        // Leaves out links, which have no size entry, and folders whose own files add up to
        // nothing. The sizes are those of the files directly in the folder, without its
        // sub-folders.
        if (it == dirSizes.end() || it->second.getFirst() == 0) continue;
        const std::string shown = escapeName(dir);
        // A shortened name takes 76 columns plus 4 for " ...", which is just the 80 columns it is
        // padded to below.
        const std::string name =
            displayWidth(shown) < 70 ? shown : std::string(firstColumns(shown, 76)) + " ...";
        // The pointers come from temporaries that live until the end of the whole statement, so
        // they are valid during the formatting.
        FLogger->debug(format("%s %11s %11s", rightPadded(name, 80).c_str(),
                              leftPadded(sizeText(it->second.getFirst()), 11).c_str(),
                              leftPadded(sizeText(it->second.getSecond()), 11).c_str()));
    }
}

void TAsyncFileSizeCalculator::showExtensionSizes() {
    // Returns before the totals as well, so these are logged only if files have been counted for
    // Quendo.
    if (FExtSizesMap->size() == 0) return;

    auto extensions = FExtSizesMap->keysToArray();
    std::sort(extensions.begin(), extensions.end());
    std::string byExtension;
    std::vector<std::pair<std::uint64_t, std::string>> byCompressed;
    for (const auto& ext : extensions) {
        const TSizePair& sizes = FExtSizesMap->get(ext);
        byExtension +=
            format("Extension: %s %15s %15s", rightPadded(escapeName(ext), 15).c_str(),
                   sizeText(sizes.getFirst()).c_str(), sizeText(sizes.getSecond()).c_str()) +
            "\r\n";
        byCompressed.emplace_back(sizes.getSecond(), ext);
    }
    // The list was filled in order of name, and the stable sort keeps that order among extensions
    // of equal size.
    std::stable_sort(byCompressed.begin(), byCompressed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string bySize;
    for (const auto& [compressed, ext] : byCompressed) {
        bySize += format("Extension: %s %15s", rightPadded(escapeName(ext), 15).c_str(),
                         sizeText(compressed).c_str()) +
                  "\r\n";
    }
    const std::string header =
        "                             Original Size Compressed Size\r\n"
        "--------------------------+---------------+---------------------\r\n";
    FLogger->info("Calculated sizes per extension:\r\n" + header + byExtension);
    FLogger->info("Calculated sizes per size:\r\n" + header + "\r\n" + bySize);
    FLogger->info("Total dirs: " + std::to_string(FTotalDirs));
    FLogger->info("Total files: " + std::to_string(FTotalFiles));
}

}  // namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator
