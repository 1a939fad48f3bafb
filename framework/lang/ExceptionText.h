#pragma once
// The texts of an exception: its own message, and its message followed by those of
// the exceptions it wraps (a framework exception's inner exception, or the nested
// exception of std::throw_with_nested), one per line, separated by CR LF.
//
// Never raises for a wrapped object that is not a std::exception: the chain ends
// there. Safe from any thread.

#include <exception>
#include <string>

namespace Quendo::System::ExceptionText {

// A framework exception's message, else what().
std::string messageOf(const std::exception& ex);
std::string fullTextOf(const std::exception& ex);
// The exception ex wraps, or a null pointer.
std::exception_ptr innerOf(const std::exception& ex);
// The std::exception held by wrapped (alive as long as wrapped); null for none or for
// an object that is no std::exception.
const std::exception* objectOf(const std::exception_ptr& wrapped);

}  // namespace Quendo::System::ExceptionText
