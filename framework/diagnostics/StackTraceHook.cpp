#include "framework/diagnostics/StackTraceHook.h"

#include "framework/diagnostics/StackTrace.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::Common::StackTraceHook {

using Quendo::System::Lang::StackTrace::Tracing::TStackTrace;

TStackTraceHook::TStackTraceHook() {
    throw Quendo::System::ENoConstructException("private constructor");
}

namespace {

// Start-up and shut-down sections of the unit.
struct TStartUp {
    TStartUp() { TStackTrace::install(); }
    ~TStartUp() { TStackTrace::uninstall(); }
    TStartUp(const TStartUp&) = delete;
    TStartUp& operator=(const TStartUp&) = delete;
};
const TStartUp startUp;

}  // namespace
}  // namespace Quendo::Common::StackTraceHook

// Referred to by the linker options of kuvo_stacktrace, so the start-up section is
// part of every program that links the library.
extern "C" const char kuvo_stacktrace_hook_unit = 0;
