#pragma once
// Installs the stack-trace capture for the whole program: every program that links
// the stack-trace library records where its exceptions were raised from start-up
// on, and the capture is uninstalled at shut-down.
//
// The class has no instances: its constructor raises ENoConstructException
// "private constructor".

namespace Quendo::Common::StackTraceHook {

class TStackTraceHook {
public:
    TStackTraceHook();
};

}  // namespace Quendo::Common::StackTraceHook
