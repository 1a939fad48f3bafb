#include "platform/LocalTime.h"

#include <time.h>

namespace Quendo::Platform {

bool currentLocalTimeMilliseconds(std::int64_t& milliseconds) noexcept {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) return false;
    // timegm reads the broken-down local time as if it were UTC, which gives the
    // local calendar time on a plain scale.
    const time_t localSeconds = timegm(&local);
    if (localSeconds == static_cast<time_t>(-1) && local.tm_year != 69) return false;
    milliseconds = static_cast<std::int64_t>(localSeconds) * 1000 + now.tv_nsec / 1000000;
    return true;
}

}  // namespace Quendo::Platform
