#pragma once
// Scheduling priority of the calling thread.
//
// Stateless; safe from any thread. Each call affects only the thread that makes it.
// Failures are answered as false with a Windows-numbered code (ErrorCodes.h).

#include <cstdint>

namespace Quendo::Platform {

// Gives the calling thread the lowest priority the system offers, so that it runs
// only when nothing else wants the processor. False with error when the system
// refuses every way of lowering it; the thread then keeps its priority.
bool setCurrentThreadLowestPriority(std::uint32_t& error) noexcept;

}  // namespace Quendo::Platform
