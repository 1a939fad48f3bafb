#pragma once
// The text layout of stack traces and exceptions in log entries.
//
// An exception is one header per exception of its chain, outermost first:
//     [ID=<id>;TID=<thread>(<module thread>)<tag>] <class>: <message>
// the wrapped ones prefixed "caused by: ". The tag is "(Main)" on the main thread,
// followed by "!Internal" for an exception the stack-trace code raised itself; the
// class is the fully qualified name with "." between its parts. Each header is
// followed by the requested sections, frame walk first:
//     <empty line or end of header line>
//     \t[Stack frame walk]   or   \t[Raw stack trace]
//     \t<frame>              one line per frame, or \tN/A for none
// Every line ends with "\r\n"; the frame text is formatStackFrame's.
//
// Thread safety: the formatter has no state but its provider; any number of threads
// may use one at once.

#include <memory>
#include <string>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::StackTraceFormatter {

using Common::IStackTraceExceptionData;
using Common::IStackTraceFormatter;
using Common::IStackTraceProvider;
using Common::TStackFrames;
using Common::TStackTraceTypes;

class TDefaultStackTraceFormatter final : public IStackTraceFormatter {
public:
    // A null provider raises EArgumentNilException "dependency is missing".
    explicit TDefaultStackTraceFormatter(std::shared_ptr<IStackTraceProvider> stackTraceProvider);

    // header, then a section for each non-empty list; with both empty, header and a
    // line break.
    std::string formatStackTrace(const std::string& header, const TStackFrames& stackFrameWalk,
                                 const TStackFrames& rawStackTrace) override;
    // The data the provider makes of ex. When the provider cannot make any, ex alone
    // without stack information (its header shows ID=0;TID=0(0)).
    std::string formatException(const std::exception* ex,
                                TStackTraceTypes stackTraceTypes) override;
    std::string formatExceptionData(const std::shared_ptr<IStackTraceExceptionData>& exceptionData,
                                    TStackTraceTypes stackTraceTypes) override;

private:
    std::shared_ptr<IStackTraceProvider> FStackTraceProvider;
};

}  // namespace Quendo::System::Lang::StackTrace::StackTraceFormatter
