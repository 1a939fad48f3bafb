// Threads from /proc/self/task, the tracer from /proc/self/status, and visits by a
// real-time signal whose handler runs the visiting routine on the signalled thread.

#include "platform/ThreadInspection.h"

#include <dirent.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Quendo::Platform {

namespace {

// The value of a "Name:\tvalue" line of a /proc status file, or empty.
std::string statusField(const std::string& statusPath, const std::string& name) {
    std::ifstream status(statusPath);
    const std::string prefix = name + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        const auto start = line.find_first_not_of(" \t", prefix.size());
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

int visitSignal() {
    return SIGRTMIN + 5;
}

long sendSignal(std::uint32_t threadId, int signal) {
    return ::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(threadId), signal);
}

bool threadBlocksSignal(std::uint32_t threadId, int signal) {
    const std::string mask =
        statusField("/proc/self/task/" + std::to_string(threadId) + "/status", "SigBlk");
    if (mask.empty()) return true;  // the thread has ended
    const unsigned long long bits = std::strtoull(mask.c_str(), nullptr, 16);
    return (bits >> (signal - 1)) & 1ULL;
}

// States of one visit; the handler and the caller move them on by compare-and-swap,
// so exactly one of them decides whether the visit runs.
enum eVisitState : int { VISIT_PENDING, VISIT_RUNNING, VISIT_DONE, VISIT_WITHDRAWN };

struct TVisitBatch {
    const std::vector<std::uint32_t>* threadIds;
    std::unique_ptr<std::atomic<int>[]> states;
    TThreadVisit visit;
    void* context;
    sem_t finished;
};

// The batch being visited. A handler announces itself in gHandlersInside before it
// loads gBatch; the caller clears gBatch and waits until no handler is inside before
// the batch goes away.
std::atomic<TVisitBatch*> gBatch{nullptr};
std::atomic<int> gHandlersInside{0};

void onVisitSignal(int) {
    const int savedErrno = errno;
    gHandlersInside.fetch_add(1);
    if (TVisitBatch* batch = gBatch.load()) {
        const auto self = static_cast<std::uint32_t>(::syscall(SYS_gettid));
        const auto& ids = *batch->threadIds;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] != self) continue;
            int expected = VISIT_PENDING;
            if (batch->states[i].compare_exchange_strong(expected, VISIT_RUNNING)) {
                batch->visit(batch->context, i);
                batch->states[i].store(VISIT_DONE);
                ::sem_post(&batch->finished);
            }
            break;
        }
    }
    gHandlersInside.fetch_sub(1);
    errno = savedErrno;
}

// Installs the handler once; false when another handler owns the signal.
bool installHandler() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(visitSignal(), nullptr, &current) != 0) return;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
        struct sigaction action {};
        action.sa_handler = onVisitSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(visitSignal(), &action, nullptr) == 0;
    });
    return installed;
}

bool waitFinished(sem_t& finished, std::chrono::milliseconds slice) {
    // On the monotonic clock, so that a change of the wall clock neither stretches nor
    // cuts the slice.
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    const auto nanos = until.tv_nsec + std::chrono::nanoseconds(slice).count();
    until.tv_sec += static_cast<time_t>(nanos / 1000000000);
    until.tv_nsec = static_cast<long>(nanos % 1000000000);
    return ::sem_clockwait(&finished, CLOCK_MONOTONIC, &until) == 0;
}

}  // namespace

std::vector<std::uint32_t> listThreadIds() {
    std::vector<std::uint32_t> ids;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) return ids;
    while (const dirent* entry = ::readdir(tasks)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0') ids.push_back(static_cast<std::uint32_t>(id));
    }
    ::closedir(tasks);
    return ids;
}

bool isDebuggerAttached() {
    const std::string tracer = statusField("/proc/self/status", "TracerPid");
    return !tracer.empty() && std::strtoul(tracer.c_str(), nullptr, 10) != 0;
}

std::vector<bool> visitThreads(const std::vector<std::uint32_t>& threadIds, TThreadVisit visit,
                               void* context, std::chrono::milliseconds timeout) {
    std::vector<bool> visited(threadIds.size(), false);
    if (threadIds.empty() || visit == nullptr || !installHandler()) return visited;

    static std::mutex serial;
    const std::lock_guard<std::mutex> hold(serial);

    TVisitBatch batch{
        &threadIds, std::make_unique<std::atomic<int>[]>(threadIds.size()), visit, context, {}};
    ::sem_init(&batch.finished, 0, 0);
    const int signal = visitSignal();
    std::size_t open = 0;
    for (std::size_t i = 0; i < threadIds.size(); ++i) {
        const bool reachable = !threadBlocksSignal(threadIds[i], signal);
        batch.states[i].store(reachable ? VISIT_PENDING : VISIT_WITHDRAWN);
        if (reachable) ++open;
    }
    gBatch.store(&batch);
    for (std::size_t i = 0; i < threadIds.size(); ++i) {
        if (batch.states[i].load() != VISIT_PENDING) continue;
        if (sendSignal(threadIds[i], signal) != 0) {
            int expected = VISIT_PENDING;
            if (batch.states[i].compare_exchange_strong(expected, VISIT_WITHDRAWN)) --open;
        }
    }

    // Waits in short slices so that threads ending meanwhile are noticed early.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (waitFinished(batch.finished, std::chrono::milliseconds(20))) {
            --open;
            continue;
        }
        for (std::size_t i = 0; i < threadIds.size(); ++i) {
            if (batch.states[i].load() != VISIT_PENDING || sendSignal(threadIds[i], 0) == 0) {
                continue;
            }
            int expected = VISIT_PENDING;
            if (batch.states[i].compare_exchange_strong(expected, VISIT_WITHDRAWN)) --open;
        }
    }
    // Late signals find their visit withdrawn; a visit already running is awaited.
    for (std::size_t i = 0; i < threadIds.size(); ++i) {
        int expected = VISIT_PENDING;
        batch.states[i].compare_exchange_strong(expected, VISIT_WITHDRAWN);
        while (batch.states[i].load() == VISIT_RUNNING) std::this_thread::yield();
        visited[i] = batch.states[i].load() == VISIT_DONE;
    }
    gBatch.store(nullptr);
    while (gHandlersInside.load() != 0) std::this_thread::yield();
    ::sem_destroy(&batch.finished);
    return visited;
}

}  // namespace Quendo::Platform
