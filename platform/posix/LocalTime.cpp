#include "platform/LocalTime.h"

#include <time.h>

namespace Quendo::Platform {

namespace {

// The conversion of the last whole second this thread asked for: localtime_r takes
// the process-wide time-zone lock, and loggers ask many times per second.
struct TLastConversion {
    bool valid = false;
    time_t utcSeconds = 0;
    time_t localSeconds = 0;
};
thread_local TLastConversion tLastConversion;

}  // namespace

bool currentLocalTimeMilliseconds(std::int64_t& milliseconds) noexcept {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    if (!tLastConversion.valid || tLastConversion.utcSeconds != now.tv_sec) {
        tm local{};
        if (localtime_r(&now.tv_sec, &local) == nullptr) return false;
        // timegm reads the broken-down local time as if it were UTC, which gives the
        // local calendar time on a plain scale.
        const time_t localSeconds = timegm(&local);
        if (localSeconds == static_cast<time_t>(-1) && local.tm_year != 69) return false;
        tLastConversion = {true, now.tv_sec, localSeconds};
    }
    milliseconds =
        static_cast<std::int64_t>(tLastConversion.localSeconds) * 1000 + now.tv_nsec / 1000000;
    return true;
}

}  // namespace Quendo::Platform
