// Process and thread numbers from the system calls, the start time from /proc, and
// module paths from the dynamic loader's map of loaded objects.

#include "platform/ProcessInfo.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/Process.h"

namespace Quendo::Platform {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kFileTimeEpochOffset = 11644473600ULL;
constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ULL;

bool parseNumber(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The whitespace-separated field at index (0 = the first) of text.
std::string_view field(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (;;) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos) return {};
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        if (index == 0) return text.substr(pos, end - pos);
        --index;
        pos = end;
    }
}

// Clock ticks from boot to the start of this process: field 22 of /proc/self/stat.
// The program name (field 2) is in parentheses and may itself hold blanks and
// parentheses, so counting starts after the last ')'.
bool startTicksSinceBoot(std::uint64_t& ticks, std::uint32_t& error) {
    std::string stat;
    if (!readFileContent("/proc/self/stat", stat, error)) return false;
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos ||
        !parseNumber(field(std::string_view(stat).substr(close + 1), 22 - 3), ticks)) {
        error = windowsErrorFromErrno(EBADMSG);
        return false;
    }
    return true;
}

// Seconds from 1970-01-01 UTC to the boot: the "btime" line of /proc/stat.
bool bootTime(std::uint64_t& seconds, std::uint32_t& error) {
    std::string stat;
    if (!readFileContent("/proc/stat", stat, error)) return false;
    constexpr std::string_view kKey = "\nbtime ";
    const std::size_t key = stat.find(kKey);
    if (key != std::string::npos) {
        const std::size_t begin = key + kKey.size();
        const std::size_t end = std::min(stat.find('\n', begin), stat.size());
        if (parseNumber(std::string_view(stat).substr(begin, end - begin), seconds)) return true;
    }
    error = windowsErrorFromErrno(EBADMSG);
    return false;
}

}  // namespace

std::uint32_t currentProcessId() noexcept {
    return static_cast<std::uint32_t>(::getpid());
}

namespace {

// gettid is a system call, and loggers ask for every item. A forked child is a new
// thread with the forking thread's thread-local values, so it forgets the number.
thread_local std::uint32_t tThreadId = 0;
void forgetThreadIdInChild() noexcept {
    tThreadId = 0;
}
[[maybe_unused]] const int kForgetInChild =
    ::pthread_atfork(nullptr, nullptr, forgetThreadIdInChild);

}  // namespace

std::uint32_t currentThreadId() noexcept {
    if (tThreadId == 0) tThreadId = static_cast<std::uint32_t>(::gettid());
    return tThreadId;
}

// The thread that starts a Linux process has the process's number as its own.
std::uint32_t mainThreadId() noexcept {
    return currentProcessId();
}

bool processCreationTime(std::uint64_t& fileTime, std::uint32_t& error) {
    std::uint64_t ticks = 0;
    std::uint64_t boot = 0;
    if (!startTicksSinceBoot(ticks, error) || !bootTime(boot, error)) return false;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) {
        error = windowsErrorFromErrno(EINVAL);
        return false;
    }
    const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond);
    fileTime = (boot + kFileTimeEpochOffset) * kFileTimeUnitsPerSecond +
               ticks / perSecond * kFileTimeUnitsPerSecond +
               ticks % perSecond * kFileTimeUnitsPerSecond / perSecond;
    return true;
}

bool moduleFilePath(const void* address, std::string& path, std::uint32_t& error) {
    Dl_info info;
    link_map* module = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
        error = ERROR_MOD_NOT_FOUND;
        return false;
    }
    // The loader names the executable with an empty text (dladdr would answer the
    // name the program was started by); the system knows its full path.
    path = module->l_name[0] != '\0' ? std::string(module->l_name) : executablePath();
    if (path.empty()) {
        error = ERROR_MOD_NOT_FOUND;
        return false;
    }
    return true;
}

}  // namespace Quendo::Platform
