/*
 * Workers share one queue of folders: each takes a folder, lists it without holding the lock, and
 * hands the sub-folders it found back to the queue. The count of busy workers, changed under the
 * same lock as the queue, tells a queue that is empty for the moment from a finished walk. Every
 * successful take must therefore be followed by one done, even for a folder that could not be
 * opened, or the other workers wait forever. File counts and sizes stay in per-worker sums that
 * are added up after the threads have ended.
 */
#include "bench/FloorWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "framework/threading/Mutex.h"

namespace Quendo::Bench {

namespace {

using Quendo::System::Lang::Synchronization::TMutex;
using Quendo::System::Lang::Synchronization::TMutexGuard;

class TFloorQueue {
public:
    explicit TFloorQueue(std::string root) { FFolders.push_back(std::move(root)); }

    // The next folder to list; false when every folder is listed.
    bool take(std::string& folder) {
        TMutexGuard lock(FLock);
        // An empty queue is not the end while a folder is still being listed. With only the root
        // queued, the first worker takes it (FBusy 1) and the second sleeps; it wakes to new
        // folders, or to FBusy 0 and returns false.
        lock.wait(FChanged,
                  [this]() QUENDO_REQUIRES(FLock) { return !FFolders.empty() || FBusy == 0; });
        if (FFolders.empty()) return false;
        folder = std::move(FFolders.front());
        FFolders.pop_front();
        ++FBusy;
        return true;
    }
    // Hands in the sub-folders found in a listed folder.
    void done(std::vector<std::string>& found) {
        {
            TMutexGuard lock(FLock);
            // The folders go in before FBusy drops, under one lock, so no waiter sees an empty
            // queue with nobody busy too early.
            for (auto& folder : found) FFolders.push_back(std::move(folder));
            --FBusy;
        }
        // Moving the strings out leaves the elements in place, and the worker reuses this vector
        // for its next folder.
        found.clear();
        // All waiters must wake, since there may be several new folders or the walk may be over.
        FChanged.notify_all();
    }

private:
    TMutex FLock;
    std::condition_variable FChanged;
    std::deque<std::string> FFolders QUENDO_GUARDED_BY(FLock);
    unsigned FBusy QUENDO_GUARDED_BY(FLock) = 0;
};

void listFolder(const std::string& folder, std::vector<std::string>& found, TFloorWalk& sums) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const long length = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (length <= 0) break;
        for (long offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            // Advanced before any continue, so a skipped entry cannot stall the loop.
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            struct stat status {};
            // Links are not followed: they count as neither file nor folder, and a link cycle
            // cannot trap the walk.
            if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(status.st_mode)) {
                found.push_back(folder + '/' + name);
            } else if (S_ISREG(status.st_mode)) {
                ++sums.files;
                sums.bytes += static_cast<std::uint64_t>(status.st_size);
            }
        }
    }
    ::close(fd);
}

}  // namespace

TFloorWalk floorWalk(const std::string& root, unsigned threads) {
    TFloorQueue queue(root);
    // Sized before the threads start, so the references they hold stay valid; each worker writes
    // only its own element.
    std::vector<TFloorWalk> sums(threads);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&queue, &sum = sums[i]] {
            std::string folder;
            std::vector<std::string> found;
            while (queue.take(folder)) {
                listFolder(folder, found, sum);
                queue.done(found);
            }
        });
    }
    TFloorWalk total;
    for (unsigned i = 0; i < threads; ++i) {
        workers[i].join();
        total.files += sums[i].files;
        total.bytes += sums[i].bytes;
    }
    return total;
}

}  // namespace Quendo::Bench
