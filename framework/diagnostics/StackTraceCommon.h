#pragma once
// The stack-trace family's shared types: the two trace kinds and their set, the
// interfaces of the resolved values, of the provider and of the formatter, and the
// family's exception.
//
// All values behind these interfaces are immutable once made and may be shared
// between threads freely; they are held by std::shared_ptr. The provider and the
// formatter may be called from any thread at once.
//
// Exceptions travel as `const std::exception*`; null means "no exception" and is
// refused where an exception is required.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"

namespace Quendo::System::Lang::StackTrace::Common {

using Functional::Monads::IOptional;

// Raised by the stack-trace code for an unknown trace kind or a frame function used
// after its capture was released.
QUENDO_DECLARE_EXCEPTION(EStackTraceException, Quendo::System::Exception);

// FRAME_WALK: the chain of frames from a given first caller, possibly skipping
// levels. RAW: the words of the whole stack that are return addresses into code;
// nothing is skipped, and stale addresses of returned calls appear too.
enum class eSTACK_TRACE : std::uint8_t {
    FRAME_WALK = 0,
    RAW = 1,
};

// A set of eSTACK_TRACE stored as bits: bit 0 FRAME_WALK, bit 1 RAW (the loggers'
// stack-trace levels carry the same bits).
class TStackTraceTypes {
public:
    constexpr TStackTraceTypes() noexcept = default;
    constexpr TStackTraceTypes(std::initializer_list<eSTACK_TRACE> types) noexcept {
        for (const auto type : types) FBits = static_cast<std::uint8_t>(FBits | bit(type));
    }
    // The set whose members are the given bits; other bits are dropped.
    static constexpr TStackTraceTypes fromBits(std::uint8_t bits) noexcept {
        TStackTraceTypes result;
        result.FBits = static_cast<std::uint8_t>(bits & 0x03);
        return result;
    }
    constexpr std::uint8_t getBits() const noexcept { return FBits; }
    constexpr bool isEmpty() const noexcept { return FBits == 0; }
    constexpr bool contains(eSTACK_TRACE type) const noexcept { return (FBits & bit(type)) != 0; }
    constexpr bool operator==(const TStackTraceTypes&) const noexcept = default;

private:
    static constexpr std::uint8_t bit(eSTACK_TRACE type) noexcept {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(type));
    }
    std::uint8_t FBits = 0;
};

// One resolved stack frame.
class IStackFrameInfo {
public:
    virtual ~IStackFrameInfo() = default;
    // The address as found on the stack (a return address).
    virtual const void* getCodeAddress() const = 0;
    // The same address as the module's linked file places it (what addr2line takes).
    virtual const void* getVirtualCodeAddress() const = 0;
    // The source file; absent without debug information.
    virtual IOptional<std::string> getUnitName() const = 0;
    virtual IOptional<std::string> getRoutineName() const = 0;
    // The module's file name without folder.
    virtual IOptional<std::string> getModuleName() const = 0;
    virtual IOptional<std::uint32_t> getLineNumber() const = 0;
    // True when both addresses, the three names and the line number are equal.
    virtual bool equalsStackFrameInfo(const IStackFrameInfo& other) const = 0;
};

using TStackFrames = std::vector<std::shared_ptr<IStackFrameInfo>>;

// Where an exception was raised.
class IExceptionStackTraceInformation {
public:
    virtual ~IExceptionStackTraceInformation() = default;
    virtual std::uint64_t getIdentifier() const = 0;
    virtual std::uint32_t getThreadID() const = 0;
    virtual std::uint64_t getModuleThreadID() const = 0;
    virtual bool isMainThread() const = 0;
    virtual bool isLanguageException() const = 0;
    // Raised by the stack-trace code itself (while one of its operations ran).
    virtual bool isInternalException() const = 0;
    // The frame walk or the raw trace; another kind raises EStackTraceException
    // "Unknown stack trace type".
    virtual TStackFrames getStackTrace(eSTACK_TRACE traceType) const = 0;
    // False only for the empty information of an exception without capture.
    virtual bool isInfoAvailable() const = 0;
    virtual bool equalsInformation(const IExceptionStackTraceInformation& other) const = 0;
};

// An exception with its information and the data of the exception it wraps.
class IStackTraceExceptionData {
public:
    virtual ~IStackTraceExceptionData() = default;
    virtual std::type_index getExceptClass() const = 0;
    // The exception's full text: its own message, then line by line the messages of
    // the exceptions it wraps.
    virtual std::string getMessage() const = 0;
    virtual std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo() const = 0;
    virtual IOptional<std::shared_ptr<IStackTraceExceptionData>> getNestedExceptionData() const = 0;
    // Same class, same message, equal information, equal nested data.
    virtual bool equalsExceptionData(const IStackTraceExceptionData& other) const = 0;
};

// One thread of the process with its raw stack.
class IThreadDebugInfo {
public:
    virtual ~IThreadDebugInfo() = default;
    virtual std::uint32_t getThreadID() const = 0;
    virtual bool isMainThread() const = 0;
    virtual TStackFrames getStackTrace() const = 0;
    virtual bool equalsThreadDebugInfo(const IThreadDebugInfo& other) const = 0;
};

// The stack traces of the current thread, of all threads and of raised exceptions.
// Never raises but for the null checks and the trace kinds named below; failures
// give empty results.
class IStackTraceProvider {
public:
    virtual ~IStackTraceProvider() = default;
    // Every thread of the process with its raw stack, the current thread first.
    // Empty while a debugger is attached.
    virtual std::vector<std::shared_ptr<IThreadDebugInfo>> getAllStackTraces() = 0;
    // The frame walk from the caller, skipping framesToSkip further levels.
    virtual TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip) = 0;
    // The same, or the raw trace; another kind raises EStackTraceException "Stack
    // trace type is not supported".
    virtual TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip,
                                              eSTACK_TRACE traceType) = 0;
    // The frames recorded when ex was raised; EArgumentNilException "exception is nil",
    // and for another kind than the two EStackTraceException "Stack trace type is not
    // supported".
    virtual TStackFrames getStackTrace(const std::exception* ex, eSTACK_TRACE traceType) = 0;
    // EArgumentNilException "exception is not assigned".
    virtual std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo(
        const std::exception* ex) = 0;
    // ex and the chain of exceptions it wraps; EArgumentNilException "argument is not
    // assigned". Null when the data cannot be made.
    virtual std::shared_ptr<IStackTraceExceptionData> getStackTraceExceptionData(
        const std::exception* ex) = 0;
};

// Texts of stack traces and exceptions; every line ends with "\r\n".
class IStackTraceFormatter {
public:
    virtual ~IStackTraceFormatter() = default;
    // header, then a section per non-empty list.
    virtual std::string formatStackTrace(const std::string& header,
                                         const TStackFrames& stackFrameWalk,
                                         const TStackFrames& rawStackTrace) = 0;
    // ex and its causes; EArgumentNilException "exception is not assigned".
    virtual std::string formatException(const std::exception* ex,
                                        TStackTraceTypes stackTraceTypes) = 0;
    // EArgumentNilException "exceptionData is not assigned".
    virtual std::string formatExceptionData(
        const std::shared_ptr<IStackTraceExceptionData>& exceptionData,
        TStackTraceTypes stackTraceTypes) = 0;
};

}  // namespace Quendo::System::Lang::StackTrace::Common
