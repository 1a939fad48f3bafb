// The process's threads from a tool-help snapshot, and the debugger flag.
//
// Windows has no way to run a routine on another thread while its own code is
// suspended (there are no thread-directed signals), so visitThreads runs visit on
// no thread and answers false for each, as the header answers a thread that cannot
// be interrupted.

#include "platform/ThreadInspection.h"

#include "platform/windows/Handles.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <tlhelp32.h>

namespace Quendo::Platform {

std::vector<std::uint32_t> listThreadIds() {
    std::vector<std::uint32_t> ids;
    const Windows::TScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot.isValid()) return ids;
    const DWORD process = ::GetCurrentProcessId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more != 0;
         more = ::Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == process) ids.push_back(entry.th32ThreadID);
        entry.dwSize = sizeof entry;
    }
    return ids;
}

bool isDebuggerAttached() {
    return ::IsDebuggerPresent() != 0;
}

std::vector<bool> visitThreads(const std::vector<std::uint32_t>& threadIds, TThreadVisit, void*,
                               std::chrono::milliseconds) {
    return std::vector<bool>(threadIds.size(), false);
}

}  // namespace Quendo::Platform
