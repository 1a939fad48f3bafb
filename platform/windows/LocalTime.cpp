#include "platform/LocalTime.h"

#include "platform/windows/Win32.h"

namespace Quendo::Platform {

bool currentLocalTimeMilliseconds(std::int64_t& milliseconds) noexcept {
    FILETIME utc;
    ::GetSystemTimePreciseAsFileTime(&utc);
    SYSTEMTIME utcTime;
    SYSTEMTIME localTime;
    FILETIME local;
    // The time-zone rules of the year in question, as the system knows them.
    if (::FileTimeToSystemTime(&utc, &utcTime) == 0 ||
        ::SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &localTime) == 0 ||
        ::SystemTimeToFileTime(&localTime, &local) == 0) {
        return false;
    }
    // File times count 100 ns since 1601; 11644473600 s lie between 1601 and 1970.
    const auto ticks =
        (static_cast<std::int64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    milliseconds = ticks / 10000 - std::int64_t{11644473600} * 1000;
    return true;
}

}  // namespace Quendo::Platform
