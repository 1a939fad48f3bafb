/*
 * Keeps a queue of folder slots, each going from PENDING through IN_PROGRESS to DONE. A slot is
 * claimed under the lock by a worker or by the popping thread, then read and judged with the lock
 * released. Only the front slot is ever handed out, so the order of delivery does not depend on
 * which reading finishes first. One condition variable wakes workers for new slots, the other
 * wakes the popping thread when a slot is done.
 */
#include "framework/io/FolderPrefetcher.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/ErrorCodes.h"
#include "platform/ProcessInfo.h"

namespace Quendo::System::IO::FolderPrefetcher {

namespace {

bool isPlainName(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos &&
           name.find(Platform::PATH_DELIMITER) == std::string_view::npos;
}

}  // namespace

void TFolderContents::read(const Platform::IFileSystem& fs, const std::atomic<bool>& stop,
                           const std::atomic<bool>* abort) {
    std::uint32_t error = 0;
    auto listing = fs.openListing(prefix, error);
    if (!listing) {
        // A missing listing without a code still gets a non-zero openError; otherwise it would
        // pass for an empty folder.
        openError = error == 0 ? Platform::ERROR_PATH_NOT_FOUND : error;
        return;
    }
    identity = listing->getIdentity();
    // Room for a folder of common size up front, rather than growing into it step by step.
    items.reserve(64);
    names.reserve(64 * 16);
    const bool checkNames = !listing->deliversPlainNames();
    plainNames = true;
    Platform::TFindEntry entry;
    // Leaving through either flag sets no error, so contents cut short look like a complete,
    // shorter listing.
    while (!stop.load(std::memory_order_relaxed) &&
           (abort == nullptr || !abort->load(std::memory_order_relaxed))) {
        const auto result = listing->next(entry, error);
        if (result == Platform::eListResult::END) break;
        if (result == Platform::eListResult::FAILED) {
            failError = error;
            break;
        }
        const bool failed = result == Platform::eListResult::ENTRY_FAILED;
        // The offset is taken before the name is appended: "a.txt" then "bc" give offsets 0 and 5.
        // Offsets stay valid when the buffer reallocates, which pointers would not.
        items.push_back({names.size(), entry.name.size(), failed ? 0 : entry.size,
                         failed ? 0 : entry.attributes, failed ? error : 0,
                         failed ? 0 : entry.linkCount, entry.identity});
        names += entry.name;
        if (checkNames && !isPlainName(entry.name)) plainNames = false;
    }
    closed = listing->close();
}

TFolderPrefetcher::TFolderPrefetcher(const Platform::IFileSystem& fs, unsigned workers,
                                     std::size_t window, const std::atomic<bool>* abort,
                                     TFolderJudge judge)
    : FFileSystem(fs),
      FWorkerCount(workers),
      FWindow(std::max<std::size_t>(window, 1)),
      FAbort(abort),
      FJudge(std::move(judge)) {}

TFolderPrefetcher::~TFolderPrefetcher() {
    {
        // Setting the flag under the lock keeps a worker from testing it, missing the notification
        // and then waiting forever, which would hang the join.
        Lang::Synchronization::TMutexGuard lock(FLock);
        FStop = true;
    }
    FWorkAvailable.notify_all();
    for (auto& worker : FWorkers) worker.join();
}

// On a single core (a process pinned with taskset, a small container) a worker
// could only take turns with the walk, so the walk reads every folder itself.
unsigned TFolderPrefetcher::defaultWorkers() {
    const unsigned cores = Platform::usableCores();
    return cores <= 1 ? 0 : std::min(cores, 4u) - 1;
}

void TFolderPrefetcher::push(std::string prefix, std::uint32_t depth) {
    auto slot = std::make_shared<TSlot>();
    slot->contents.prefix = std::move(prefix);
    slot->contents.depth = depth;
    std::size_t queued;
    {
        Lang::Synchronization::TMutexGuard lock(FLock);
        FSlots.push_back(std::move(slot));
        queued = FSlots.size();
    }
    // Threads start only once two folders are queued. New workers need no wake-up, because they
    // look for a pending slot before they first wait.
    if (queued >= 2 && FWorkers.size() < FWorkerCount) {
        while (FWorkers.size() < FWorkerCount) {
            const auto reader = static_cast<unsigned>(FWorkers.size());
            FWorkers.emplace_back([this, reader] { work(reader); });
        }
    } else {
        FWorkAvailable.notify_one();
    }
}

bool TFolderPrefetcher::empty() const {
    Lang::Synchronization::TMutexGuard lock(FLock);
    return FSlots.empty();
}

// While a worker reads the next folder, the caller reads a later one instead of
// waiting, so two folders are read at once even with a single worker.
std::shared_ptr<const TFolderContents> TFolderPrefetcher::pop() {
    // The queue must not be empty. States are tested again after each reading, since the lock was
    // released meanwhile.
    Lang::Synchronization::TMutexGuard lock(FLock);
    const auto slot = FSlots.front();
    while (slot->state != eState::DONE) {
        if (slot->state == eState::PENDING) {
            read(*slot, FWorkerCount);
        } else if (const auto later = firstPending(); later) {
            read(*later, FWorkerCount);
        } else {
            lock.wait(FSlotDone);
        }
    }
    // With a window of 64 and 65 slots, removing the front moves the last slot from index 64 to
    // 63, where firstPending can first see it.
    FSlots.pop_front();
    // The window moved on by one folder.
    if (FSlots.size() >= FWindow) FWorkAvailable.notify_one();
    // The slot is already off the queue, so a failed folder is not delivered again.
    if (slot->failure) std::rethrow_exception(slot->failure);
    // The returned pointer shares ownership of the whole slot, keeping the contents alive after
    // removal.
    return std::shared_ptr<const TFolderContents>(slot, &slot->contents);
}

std::shared_ptr<TFolderPrefetcher::TSlot> TFolderPrefetcher::firstPending() const {
    const std::size_t end = std::min(FSlots.size(), FWindow);
    for (std::size_t i = 0; i < end; ++i) {
        if (FSlots[i]->state == eState::PENDING) return FSlots[i];
    }
    return nullptr;
}

void TFolderPrefetcher::read(TSlot& slot, unsigned reader) {
    // Marked before unlocking, so no other thread claims the same slot.
    slot.state = eState::IN_PROGRESS;
    FLock.unlock();
    try {
        slot.contents.read(FFileSystem, FStop, FAbort);
    } catch (const std::bad_alloc&) {
        slot.failure = std::current_exception();
    }
    if (FJudge && !slot.failure) {
        try {
            FJudge(slot.contents, reader);
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }
    FLock.lock();
    slot.state = eState::DONE;
    FSlotDone.notify_all();
}

void TFolderPrefetcher::work(unsigned reader) {
    Lang::Synchronization::TMutexGuard lock(FLock);
    while (!FStop) {
        if (const auto slot = firstPending(); slot) {
            read(*slot, reader);
        } else {
            lock.wait(FWorkAvailable);
        }
    }
}

}  // namespace Quendo::System::IO::FolderPrefetcher
