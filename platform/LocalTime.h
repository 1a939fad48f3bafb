#pragma once
// The current wall-clock time in the local time zone.
//
// Stateless; safe from any thread. Failures are answered as false; the out value is
// unspecified then.

#include <cstdint>

namespace Quendo::Platform {

// The current local time as whole milliseconds since 1 January 1970 00:00 local
// time (the local calendar date and time of day counted on a plain scale, without
// time-zone offset). False when the clock or the time-zone conversion fails.
bool currentLocalTimeMilliseconds(std::int64_t& milliseconds) noexcept;

}  // namespace Quendo::Platform
