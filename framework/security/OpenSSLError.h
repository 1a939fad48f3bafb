#pragma once
// OpenSSL's description of why a call failed, for the messages of the security units.
//
// OpenSSL records failures in a per-thread error queue. clearOpenSSLErrors empties
// the calling thread's queue before a sequence of calls, so that a later failure is
// not described by an older, unrelated entry; getOpenSSLErrorText then describes
// and empties what the failing call left there.
//
// Thread safety: both operate on the calling thread's queue only.

#include <string>

namespace Quendo::System::Utils::OpenSSLError {

void clearOpenSSLErrors() noexcept;

// Every queued entry, oldest first, as OpenSSL's error string with its detail text
// in parentheses when it has one; several entries are joined by "; ". An empty
// queue gives "OpenSSL reported no error details".
std::string getOpenSSLErrorText();

}  // namespace Quendo::System::Utils::OpenSSLError
