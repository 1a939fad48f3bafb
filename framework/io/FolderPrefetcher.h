#pragma once
// Reads the walker's queued folders ahead on background threads, so listing the
// next folders overlaps with the visitor's work on the current one and uses more
// than one core. Folders come out in exactly the order they were queued; while the
// next folder is not read yet, the caller reads it, or a later one, itself.
//
// Thread safety: push, pop and empty are for the one thread that runs the walk.
// Workers only read folders through the file system (which must allow listings on
// several threads, as IFileSystem promises). The slot list and the slot states are
// guarded by FLock; a slot's contents belong to the thread that marked it
// IN_PROGRESS until it marks it DONE. Destruction stops and joins the workers.
//
// Running out of memory while reading a folder is no fault of the folder: pop
// raises the std::bad_alloc on the walking thread instead of delivering contents.
//
// A judge, when given, works on each folder right after it was read, on the thread
// that read it; whatever it raises, pop raises on the walking thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/threading/Mutex.h"
#include "platform/FileSystem.h"

namespace Quendo::System::IO::FolderPrefetcher {

// One folder's listing, read in full. Names are stored back to back in one
// buffer, so reading a folder allocates little however many entries it has.
// What a judge made of a folder's entries; the judge's own type.
struct TJudgement {
    virtual ~TJudgement() = default;
};

struct TFolderContents {
    struct TItem {
        std::size_t nameOffset;
        std::size_t nameLength;
        std::uint64_t size;
        std::uint32_t attributes;
        std::uint32_t error;  // non-zero: the entry's details could not be read
        std::uint32_t linkCount;
        Platform::TFileIdentity identity;
    };

    std::string prefix;           // the folder with a trailing delimiter
    std::uint32_t depth = 0;      // the folder's level below the walk's root
    std::uint32_t openError = 0;  // non-zero: the listing could not be started
    Platform::TFolderIdentity identity;
    std::string names;
    std::vector<TItem> items;
    std::uint32_t failError = 0;  // non-zero: the listing broke down after `items`
    bool closed = true;           // false: the system refused to close the listing
    // Every name is one a folder may hold: not empty, without NUL and without the
    // native delimiter (so folder and name make the entry's path).
    bool plainNames = false;
    std::unique_ptr<TJudgement> judgement;  // set by the prefetcher's judge

    std::string_view name(const TItem& item) const {
        return std::string_view(names).substr(item.nameOffset, item.nameLength);
    }
    // Reads prefix's listing; stops early (incomplete) when stop, or abort when
    // given, becomes true.
    void read(const Platform::IFileSystem& fs, const std::atomic<bool>& stop,
              const std::atomic<bool>* abort = nullptr);
};

// Works on a folder's contents just read; reader tells the thread: the workers are
// 0 to workers - 1, the thread that pops is workers.
using TFolderJudge = std::function<void(TFolderContents& contents, unsigned reader)>;

class TFolderPrefetcher {
public:
    // workers: background threads to use (0 reads everything on the caller);
    // window: how many queued folders the workers may read ahead; abort, when given,
    // ends every reading early once it is true; judge, when given, works on every
    // folder read.
    TFolderPrefetcher(const Platform::IFileSystem& fs, unsigned workers, std::size_t window,
                      const std::atomic<bool>* abort = nullptr, TFolderJudge judge = {});
    ~TFolderPrefetcher();
    TFolderPrefetcher(const TFolderPrefetcher&) = delete;
    TFolderPrefetcher& operator=(const TFolderPrefetcher&) = delete;

    // Queues a folder (written with a trailing delimiter) at depth below the root.
    void push(std::string prefix, std::uint32_t depth = 0);
    bool empty() const;
    // The next queued folder's contents, waiting for a worker that is reading it;
    // raises std::bad_alloc when reading it ran out of memory, and what the judge
    // raised for it.
    std::shared_ptr<const TFolderContents> pop();

    // Background threads a walk uses: one fewer than the cores the process may run
    // on, at most 3; none on a single core.
    static unsigned defaultWorkers();

private:
    enum class eState { PENDING, IN_PROGRESS, DONE };
    struct TSlot {
        eState state = eState::PENDING;
        TFolderContents contents;
        std::exception_ptr failure;  // set: reading ran out of memory, or the judge raised
    };
    void work(unsigned reader);
    // The first folder in the window that nobody reads yet; FLock held.
    std::shared_ptr<TSlot> firstPending() const QUENDO_REQUIRES(FLock);
    // Reads slot with FLock released meanwhile; FLock held on entry and exit.
    void read(TSlot& slot, unsigned reader) QUENDO_REQUIRES(FLock);

    const Platform::IFileSystem& FFileSystem;
    const unsigned FWorkerCount;
    const std::size_t FWindow;
    const std::atomic<bool>* const FAbort;
    const TFolderJudge FJudge;
    mutable Lang::Synchronization::TMutex FLock;
    std::condition_variable FWorkAvailable;  // a slot became PENDING in the window, or stop
    std::condition_variable FSlotDone;       // a slot became DONE
    std::deque<std::shared_ptr<TSlot>> FSlots QUENDO_GUARDED_BY(FLock);
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FWorkers;  // started on the second queued folder
};

}  // namespace Quendo::System::IO::FolderPrefetcher
