/*
 * Turns exceptions and frame lists into log text. formatException obtains the exception's data
 * from the provider and hands it to formatExceptionData, which follows the chain from the
 * outermost exception inwards and writes a header and the requested sections for each. A header
 * leaves its line open, so appendSection or an explicit line break must close it.
 */
#include "framework/diagnostics/StackTraceFormatter.h"

#include <typeinfo>
#include <utility>

#include "framework/diagnostics/ExceptionStackTraceInformation.h"
#include "framework/diagnostics/StackFrameInfo.h"
#include "framework/diagnostics/StackTraceExceptionData.h"
#include "framework/lang/TypeNames.h"

namespace Quendo::System::Lang::StackTrace::StackTraceFormatter {

using Common::eSTACK_TRACE;
using ExceptionStackTraceInformation::TExceptionStackTraceInformation;
using StackFrameInfo::formatStackFrame;
using StackTraceExceptionData::TStackTraceExceptionData;
using TypeNames::dottedTypeName;

namespace {

const char* const LINE_BREAK = "\r\n";

// For an internal exception on the main thread with identifier 7, thread 1200 and module thread 3,
// this gives "[ID=7;TID=1200(3)(Main)!Internal] " before class and message. No line break is added
// at the end, and one inside the message is kept as it is.
std::string header(const std::string& prefix, const IStackTraceExceptionData& data) {
    const auto info = data.getStackTraceInfo();
    std::string tag = info->isMainThread() ? "(Main)" : "";
    if (info->isInternalException()) tag += "!Internal";
    return prefix + "[ID=" + std::to_string(info->getIdentifier()) +
           ";TID=" + std::to_string(info->getThreadID()) + "(" +
           std::to_string(info->getModuleThreadID()) + ")" + tag + "] " +
           dottedTypeName(data.getExceptClass()) + ": " + data.getMessage();
}

// The leading break ends an open header line; after an earlier section, whose last line is already
// ended, the same break yields the empty line between the two.
void appendSection(std::string& text, const char* title, const TStackFrames& frames) {
    text += LINE_BREAK;
    text += "\t";
    text += title;
    text += LINE_BREAK;
    if (frames.empty()) {
        text += "\tN/A";
        text += LINE_BREAK;
    }
    for (const auto& frame : frames) {
        text += "\t" + formatStackFrame(*frame) + LINE_BREAK;
    }
}

const char* const FRAME_WALK_TITLE = "[Stack frame walk]";
const char* const RAW_TITLE = "[Raw stack trace]";

}  // namespace

TDefaultStackTraceFormatter::TDefaultStackTraceFormatter(
    std::shared_ptr<IStackTraceProvider> stackTraceProvider)
    : FStackTraceProvider(std::move(stackTraceProvider)) {
    if (!FStackTraceProvider) throw EArgumentNilException("dependency is missing");
}

std::string TDefaultStackTraceFormatter::formatStackTrace(const std::string& header,
                                                          const TStackFrames& stackFrameWalk,
                                                          const TStackFrames& rawStackTrace) {
    std::string text = header;
    if (!stackFrameWalk.empty()) appendSection(text, FRAME_WALK_TITLE, stackFrameWalk);
    if (!rawStackTrace.empty()) appendSection(text, RAW_TITLE, rawStackTrace);
    // No section has closed the header's line here. This method leaves empty lists out, whereas
    // formatExceptionData prints N/A for a requested kind without frames.
    if (stackFrameWalk.empty() && rawStackTrace.empty()) text += LINE_BREAK;
    return text;
}

std::string TDefaultStackTraceFormatter::formatException(const std::exception* ex,
                                                         TStackTraceTypes stackTraceTypes) {
    if (ex == nullptr) throw EArgumentNilException("exception is not assigned");
    auto data = FStackTraceProvider->getStackTraceExceptionData(ex);
    if (!data) {
        // Keeps the exception printable from its class and what() text alone; the absent nested
        // value ends the chain after one header.
        data = std::make_shared<TStackTraceExceptionData>(
            exceptClassOf(*ex), ex->what(), TExceptionStackTraceInformation::getEmptyInfo(),
            Functional::Monads::IOptional<std::shared_ptr<IStackTraceExceptionData>>());
    }
    return formatExceptionData(data, stackTraceTypes);
}

std::string TDefaultStackTraceFormatter::formatExceptionData(
    const std::shared_ptr<IStackTraceExceptionData>& exceptionData,
    TStackTraceTypes stackTraceTypes) {
    if (!exceptionData) throw EArgumentNilException("exceptionData is not assigned");
    std::string text;
    std::string prefix;
    for (auto data = exceptionData; data;) {
        text += header(prefix, *data);
        // When a kind is requested, the leading break of the first section closes the header line
        // instead.
        if (stackTraceTypes.isEmpty()) text += LINE_BREAK;
        const auto info = data->getStackTraceInfo();
        if (stackTraceTypes.contains(eSTACK_TRACE::FRAME_WALK)) {
            appendSection(text, FRAME_WALK_TITLE, info->getStackTrace(eSTACK_TRACE::FRAME_WALK));
        }
        if (stackTraceTypes.contains(eSTACK_TRACE::RAW)) {
            appendSection(text, RAW_TITLE, info->getStackTrace(eSTACK_TRACE::RAW));
        }
        prefix = "caused by: ";
        const auto nested = data->getNestedExceptionData();
        // A null pointer ends the loop after the innermost exception; until then data shares
        // ownership of the record being printed.
        data = nested.isPresent() ? nested.get() : nullptr;
    }
    return text;
}

}  // namespace Quendo::System::Lang::StackTrace::StackTraceFormatter
