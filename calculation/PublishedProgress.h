#pragma once
// The counts and sums a calculation's progress snapshot shows, handed from the walk
// thread to readers without a lock or an allocation per file: the walk publishes
// after every file, readers poll a few times a second. A sequence count (odd while
// a publication is under way) lets a reader retry instead of taking a torn copy.
//
// Threads: publish is for one writer thread; read may run on any thread at the
// same time. Every field is an atomic, so neither side has a data race.

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace Quendo::KuvoOnlineCheck::PublishedProgress {

struct TProgress {
    std::uint32_t currentFilesProcessed = 0;
    std::uint32_t totalFilesExamined = 0;
    std::uint64_t quendoFileSize = 0;
    std::uint64_t quendoOrgFileSize = 0;
    std::uint64_t additionalFileSize = 0;
    std::uint64_t additionalOrgFileSize = 0;
    bool isAborted = false;

    bool operator==(const TProgress&) const = default;
};

class TPublishedProgress {
public:
    void publish(const TProgress& progress) {
        const std::uint64_t sequence = FSequence.load(std::memory_order_relaxed);
        FSequence.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        store(0, progress.currentFilesProcessed);
        store(1, progress.totalFilesExamined);
        store(2, progress.quendoFileSize);
        store(3, progress.quendoOrgFileSize);
        store(4, progress.additionalFileSize);
        store(5, progress.additionalOrgFileSize);
        store(6, progress.isAborted ? 1 : 0);
        FSequence.store(sequence + 2, std::memory_order_release);
    }

    TProgress read() const {
        for (;;) {
            const std::uint64_t before = FSequence.load(std::memory_order_acquire);
            TProgress progress;
            progress.currentFilesProcessed = static_cast<std::uint32_t>(load(0));
            progress.totalFilesExamined = static_cast<std::uint32_t>(load(1));
            progress.quendoFileSize = load(2);
            progress.quendoOrgFileSize = load(3);
            progress.additionalFileSize = load(4);
            progress.additionalOrgFileSize = load(5);
            progress.isAborted = load(6) != 0;
            std::atomic_thread_fence(std::memory_order_acquire);
            if (before % 2 == 0 && FSequence.load(std::memory_order_relaxed) == before) {
                return progress;
            }
            std::this_thread::yield();  // the writer may have been preempted mid-way
        }
    }

private:
    void store(std::size_t field, std::uint64_t value) {
        FFields[field].store(value, std::memory_order_relaxed);
    }
    std::uint64_t load(std::size_t field) const {
        return FFields[field].load(std::memory_order_relaxed);
    }

    std::atomic<std::uint64_t> FSequence{0};
    std::array<std::atomic<std::uint64_t>, 7> FFields{};
};

}  // namespace Quendo::KuvoOnlineCheck::PublishedProgress
