#pragma once
// Scheduling priority of the calling thread.
//
// Stateless; safe from any thread. Each call affects only the thread that makes it.
// Failures are answered as false with a Windows-numbered code (ErrorCodes.h).

#include <cstdint>

namespace Quendo::Platform {

// Gives the calling thread the lowest ordinary priority (nice 19): it yields to
// every other thread but still gets a small share of a busy processor, so work it
// must finish (a flush, a shutdown) does finish. A policy that runs a thread only on
// an idle processor would starve it. False with error when the system refuses; the
// thread then keeps its priority.
bool setCurrentThreadLowestPriority(std::uint32_t& error) noexcept;

}  // namespace Quendo::Platform
