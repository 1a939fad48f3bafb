#pragma once
// Measures the selected folders on a background thread: walks every root, asks
// the strategy which entries the backup leaves out and how small each remaining
// file becomes, and sums original and compressed sizes separately for the Quendo
// folder and for all other sources. At the end it writes diagnostics to the log.
//
// Threads: start, abort and the destructor belong to the owning thread; getStatus
// may be called from any thread. The files of each folder are judged on the thread
// that read the folder (FolderJudgement); the walk thread alone touches the sums,
// counters, sets and dictionaries, adding each folder's judgement in walk order. While the walk
// runs, it publishes the snapshot's counts and sums through FProgress, and getStatus builds the
// snapshot from them; the last snapshot (finished, or broken down) is an immutable object under
// FStatusLock. FIsAborted is a one-way flag the walk checks at every call-back and before every
// root. The destructor aborts a running walk and waits for its thread.
//
// Every file is counted once, however its folder was reached: the walks of all
// roots share one record of the folders they listed (by device and inode), so a
// folder reached again through a link, or under a second root, is not listed
// again. The Quendo folder is walked first, and exactly the files its walk reaches
// count as inside it; roots that are files come last. Links below a root are never
// followed; a root given as a link is, as operands are. A folder passed over because
// another walk listed it is still among the visited folders of the diagnostics (its
// entry was listed), but nothing below it is visited again.
//
// A file with several hard links (as the listing tells) is counted once however
// many of its links the walks meet: under the first link the rules keep, so that
// the file counts exactly when the backup saves it under some path. Until such a
// link is met, the first link met stands for the file (left out, in the original
// sums and the ledger); a kept link met later takes that back and counts instead.
// Every other link is a further link: it adds to no sum, counter or folder, and
// the ledger tallies it. As the walk's order is fixed, so is the link that counts.
// Files whose listing tells no link count are counted at every entry.
//
// A failure inside the walk (an exception from the strategy, the filter or the
// file system) ends it with a broken-down snapshot: finished, aborted, and the
// exception's message as reason (ABORT_REASON_OUT_OF_MEMORY when memory ran out,
// also while a folder was read: never a short result). That snapshot is the last
// one published.
//
// Beside the sums the walk keeps the details of TCalculationDetails: the exclusion
// ledger (every file left out, by the rule that decided), the per-folder sums and
// the per-extension sums of all sources. They are published with the finished
// snapshot, under the same lock.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "calculation/CalculationDetails.h"
#include "calculation/Common.h"
#include "calculation/ExclusionLedger.h"
#include "calculation/FolderJudgement.h"
#include "calculation/InfoContainer.h"
#include "calculation/PublishedProgress.h"
#include "framework/lang/ManagedDictionary.h"
#include "framework/lang/ManagedSet.h"
#include "framework/logging/Logging.h"
#include "framework/threading/Mutex.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator {

using Common::IAsyncFileWalker;
using Common::ICalculationStrategy;
using Common::IWin32FindData;
using Common::TAsyncFileWalkStatusRef;
using InfoContainer::IUserInfo;
using Quendo::System::IO::FilesystemWalker::eFILE_VISIT_RESULT;
using Quendo::System::Lang::Functional::Monads::ITuple;
using TLoggerRef = std::shared_ptr<
    Quendo::System::Logging::Logging::ILogger<Quendo::System::Logging::Common::TLogItem>>;

// (original bytes, compressed bytes)
using TSizePair = ITuple<std::uint64_t, std::uint64_t>;
using TSizeDictionary =
    Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary<std::string,
                                                                             TSizePair>;
using TFolderSet = Quendo::System::Lang::Collections::ManagedSet::IManagedSet<std::string>;

// The roots to walk: one trailing delimiter removed, duplicates dropped, and every
// root that another root's walk reaches dropped: one that lies inside it (on whole
// path components) with no link or mount point on the way down, itself included
// (the walk enters neither). Order of first appearance.
std::vector<std::string> normaliseRoots(
    const std::vector<std::string>& dirs,
    const Platform::IFileSystem& fs = Platform::systemFileSystem());

// The first link or mount point on the way down from the folder outer to inner,
// which lies inside it (inner included); empty when the walk of outer reaches inner.
std::optional<std::string> firstLinkBetween(
    std::string_view outer, const std::string& inner,
    const Platform::IFileSystem& fs = Platform::systemFileSystem());

// Whether path lies below folder, comparing whole path components.
bool liesBelow(std::string_view path, std::string_view folder);

// The roots in the order the walk takes them: the Quendo folder first, so that its
// files count as inside it however else they are reached; then the other folders;
// files last (their canonical paths, once each), as only then is it known whether a
// walk listed the folder they are in.
struct TWalkRoots {
    std::string quendoDir;   // as the selection names it
    std::string quendoRoot;  // without its trailing delimiter
    std::vector<std::string> folders;
    std::vector<std::string> files;

    // Whether the files the walk of the folder root reaches count as inside the
    // Quendo folder (files of file roots count so only without a Quendo folder).
    bool countsForQuendoDir(std::string_view folderRoot) const;
};
TWalkRoots planWalkRoots(const IUserInfo& userInfo,
                         const Platform::IFileSystem& fs = Platform::systemFileSystem());

// What a walk could not read: every failure counts (a folder that could not be
// listed, an entry whose details could not be read, a listing that broke down), and
// paths holds the first UNREADABLE_PATHS_KEPT of those that name a path.
struct TUnreadableFolders {
    static constexpr std::size_t UNREADABLE_PATHS_KEPT = 10;
    std::uint64_t count = 0;
    std::vector<std::string> paths;
};

class TAsyncFileSizeCalculator final : public IAsyncFileWalker {
public:
    // userInfo and calculationStrategy must be set (EArgumentNilException); without
    // a logger, messages go to a null logger. The walk reads fs, which must outlive
    // the calculator.
    TAsyncFileSizeCalculator(std::shared_ptr<const IUserInfo> userInfo,
                             std::shared_ptr<const ICalculationStrategy> calculationStrategy,
                             TLoggerRef logger,
                             const Platform::IFileSystem& fs = Platform::systemFileSystem());
    ~TAsyncFileSizeCalculator() override;
    TAsyncFileSizeCalculator(const TAsyncFileSizeCalculator&) = delete;
    TAsyncFileSizeCalculator& operator=(const TAsyncFileSizeCalculator&) = delete;

    // Starts the walk; a calculator measures once, a second start does nothing.
    void start() override;
    // Before start: after the walk, also measure the folders it does not enter
    // (links and mount points), before the status reports finished.
    void setMeasureExcluded(bool value) { FMeasureExcluded = value; }
    // Before start: false leaves the details out (getDetails stays null), for callers
    // that show the sums alone. True by default.
    void setKeepDetails(bool value) { FKeepDetails = value; }
    // Before start: the threads that read folders and judge their files, the walk's
    // own included; 0 (the default) takes defaultReadingThreads(). The results do
    // not depend on it.
    void setReadingThreads(unsigned value) { FReadingThreads = value; }
    // The cores the process may run on, at most 16.
    static unsigned defaultReadingThreads();
    // Asks the walk to stop at its next check; does not wait.
    void abort() override;
    TAsyncFileWalkStatusRef getStatus() const override;
    // Waits until the final snapshot (finished, or broken down) is published, at most
    // timeout; true when it is. Any thread.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

    // Folders the strategy excluded, and folders visited (links as the path followed
    // by "(Link not followed)"). Read them once the status is finished.
    std::vector<std::string> getSkippedDirs() const { return FSkippedDirs->toArray(); }
    std::vector<std::string> getExaminedDirs() const { return FExaminedDirs->toArray(); }
    // What could not be read; read it once the status is finished.
    const TUnreadableFolders& getUnreadableFolders() const { return FUnreadableFolders; }
    // The details of a walk that finished without breaking down; null before (and
    // after an abort, the details of what was walked until then). Any thread.
    std::shared_ptr<const CalculationDetails::TCalculationDetails> getDetails() const;

private:
    struct TFolderIdentityHash {
        std::size_t operator()(const Platform::TFolderIdentity& folder) const noexcept;
    };

    // The walk's visitor call-backs.
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& data);
    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& data);
    eFILE_VISIT_RESULT onVisitFailed(const std::string& path, std::uint32_t error);
    // Adds a folder's judgement (walk thread, in walk order).
    eFILE_VISIT_RESULT onFolderFiles(
        const Quendo::System::IO::FolderPrefetcher::TFolderContents& contents);

    void run();
    void walkRoots(
        const std::shared_ptr<Quendo::System::IO::FilesystemWalker::IFileVisitor>& visitor);
    void visitSingleFile(const std::string& file);
    void updateStatus();
    // Publishes the broken-down snapshot; later snapshots do not replace it.
    void breakDown(const std::string& reason);
    void showCalculationDiagnostics();
    void showExaminedDirectories();
    void showExtensionSizes();
    void publishDetails();
    // Makes folder the last folder of FLastFolder.
    void enterFolder(std::string_view folder);
    // Whether this link of a file with several links counts (see above); false for
    // a further link, which it tallies.
    bool countsLink(const IWin32FindData& data, const Common::TExclusion& exclusion,
                    std::string_view folder);
    bool takesLevel(Quendo::System::Logging::Common::eLOG_LEVEL level) const;

    const std::shared_ptr<const IUserInfo> FUserInfo;
    std::uint32_t FCurrentFilesProcessed = 0;
    std::atomic<bool> FIsFinished{false};
    std::atomic<bool> FIsRunning{false};
    std::atomic<bool> FIsAborted{false};
    // The final snapshot; null while the walk has not finished.
    TAsyncFileWalkStatusRef FCurrentStatus QUENDO_GUARDED_BY(FStatusLock);
    PublishedProgress::TPublishedProgress FProgress;
    const std::shared_ptr<const ICalculationStrategy> FCalculationStrategy;
    std::uint64_t FQuendoFileSize = 0;
    std::uint64_t FQuendoOrgFileSize = 0;
    std::uint64_t FAdditionalFileSize = 0;
    std::uint64_t FAdditionalOrgFileSize = 0;
    std::thread FFileWalkingTask;
    mutable Quendo::System::Lang::Synchronization::TMutex FStatusLock;
    mutable std::condition_variable FFinalStatusPublished;
    std::shared_ptr<TSizeDictionary> FExtSizesMap;
    // As FExtSizesMap, for the files outside the Quendo folder.
    std::shared_ptr<TSizeDictionary> FAdditionalExtSizes;
    std::shared_ptr<TFolderSet> FSkippedDirs;
    std::shared_ptr<TFolderSet> FExaminedDirs;
    std::shared_ptr<TSizeDictionary> FExaminedDirSizes;
    std::int64_t FTotalDirs = 0;
    std::uint32_t FTotalFiles = 0;
    const TLoggerRef FLogger;
    const Platform::IFileSystem& FFileSystem;

    // The folder of the file onFileVisit saw last, with its size pair and the
    // strategy's decision for the folder: files of one folder arrive one after the
    // other, so most files need neither a look-up nor the folder's rules.
    std::string FLastFolder;
    TSizePair* FLastFolderSizes = nullptr;
    Common::TExclusion FLastFolderExclusion;

    // The folders listed so far by all walks.
    std::unordered_set<Platform::TFolderIdentity, TFolderIdentityHash> FWalkedFolders;
    // The files with several links met so far. One not kept yet remembers how its
    // first link was left out.
    struct TLinkedFile {
        bool kept = false;
        bool inside = false;
        Common::TExclusion exclusion;
        std::string folder;
    };
    std::unordered_map<Platform::TFileIdentity, TLinkedFile, TFolderIdentityHash> FLinkedFiles;
    // Whether the files visited now count as inside the Quendo folder.
    bool FCountingQuendoDir = false;
    bool FBrokenDown = false;
    TUnreadableFolders FUnreadableFolders;
    ExclusionLedger::TExclusionLedger FLedger;
    bool FMeasureExcluded = false;
    bool FKeepDetails = true;
    unsigned FReadingThreads = 0;
    // One per reading thread, by the thread's number.
    std::vector<FolderJudgement::TFolderJudge> FJudges;
    // The entry of a file with several links, which the walk thread judges itself.
    Quendo::System::IO::FilesystemWalker::TWin32FindDataWrapper FLinkedEntry;
    std::shared_ptr<const CalculationDetails::TCalculationDetails> FDetails
        QUENDO_GUARDED_BY(FStatusLock);
};

}  // namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator
