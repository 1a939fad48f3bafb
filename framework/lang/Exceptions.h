#pragma once
// General exception types shared by every framework unit.
//
// Every framework failure is an exception derived from Exception with an English
// message. A wrapped cause travels as the inner exception; callers that wrap put
// the cause's text into their own message where the unit says so.
// Exceptions are immutable after construction and may be copied across threads.
//
// Raise-time stack information: every Exception (and every foreign exception raised
// through raiseWithStackInfo) records at construction where it was raised, through
// the three hooks of TStackInfoCarrier. The stack-trace code installs them at
// start-up; while they are empty an exception records nothing. The record is
// shared by all copies of an exception (so a re-raised copy keeps it) and freed
// with the last copy. Recording never raises.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

// Keeps the exception constructors out of the recorded stacks: the record starts at
// the hook's caller, which is then the code that constructs the exception.
#define QUENDO_EXCEPTION_CONSTRUCTOR [[gnu::always_inline]] inline

namespace Quendo::System {

// What the raise-time hook is told about an exception being constructed. The object
// is still under construction: its address identifies it, nothing of it may be read.
struct TExceptionRecord {
    const void* ExceptionObject;
};

// The part of an exception that holds its raise-time stack information.
class TStackInfoCarrier {
public:
    // Makes the stack information of the exception being constructed; null for none.
    using TGetExceptionStackInfoProc = void* (*)(const TExceptionRecord& record) noexcept;
    // The text of a piece of stack information.
    using TGetStackInfoStringProc = std::string (*)(const void* info) noexcept;
    // Frees a piece of stack information.
    using TCleanUpStackInfoProc = void (*)(void* info) noexcept;

    // The hooks, read at every construction. Information is always freed by the
    // clean-up hook that was set when it was made.
    static inline std::atomic<TGetExceptionStackInfoProc> GetExceptionStackInfoProc{nullptr};
    static inline std::atomic<TGetStackInfoStringProc> GetStackInfoStringProc{nullptr};
    static inline std::atomic<TCleanUpStackInfoProc> CleanUpStackInfoProc{nullptr};

    virtual ~TStackInfoCarrier() = default;

    // The stack information recorded at construction, or null. Owned by the
    // exception (and its copies); only the stack-trace code reads it.
    const void* getStackInfo() const noexcept { return FStackInfo.get(); }
    // The text of the recorded stack; empty without information or text hook.
    std::string getStackTrace() const {
        const auto text = GetStackInfoStringProc.load(std::memory_order_acquire);
        return text != nullptr && FStackInfo ? text(FStackInfo.get()) : std::string();
    }
    // The class the exception is reported as: its own dynamic type.
    virtual const std::type_info& getExceptClass() const noexcept { return typeid(*this); }

protected:
    QUENDO_EXCEPTION_CONSTRUCTOR TStackInfoCarrier() noexcept {
        const auto cleanUp = CleanUpStackInfoProc.load(std::memory_order_acquire);
        const auto get = GetExceptionStackInfoProc.load(std::memory_order_acquire);
        if (cleanUp == nullptr || get == nullptr) return;
        void* const info = get(TExceptionRecord{this});
        if (info == nullptr) return;
        try {
            FStackInfo = std::shared_ptr<void>(info, cleanUp);
        } catch (...) {
            // shared_ptr has already handed info to cleanUp; the exception goes without.
        }
    }
    TStackInfoCarrier(const TStackInfoCarrier&) noexcept = default;
    TStackInfoCarrier& operator=(const TStackInfoCarrier&) noexcept = default;

private:
    std::shared_ptr<void> FStackInfo;
};

// The class ex is reported as: the carrier's getExceptClass, else its dynamic type.
inline const std::type_info& exceptClassOf(const std::exception& ex) noexcept {
    if (const auto* carrier = dynamic_cast<const TStackInfoCarrier*>(&ex)) {
        return carrier->getExceptClass();
    }
    return typeid(ex);
}

class Exception : public std::exception, public TStackInfoCarrier {
public:
    QUENDO_EXCEPTION_CONSTRUCTOR explicit Exception(std::string message)
        : FMessage(std::move(message)) {}
    QUENDO_EXCEPTION_CONSTRUCTOR Exception(std::string message, std::exception_ptr inner)
        : FMessage(std::move(message)), FInnerException(std::move(inner)) {}

    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& getMessage() const noexcept { return FMessage; }
    // The wrapped cause, or a null pointer.
    const std::exception_ptr& getInnerException() const noexcept { return FInnerException; }

private:
    std::string FMessage;
    std::exception_ptr FInnerException;
};

// Declares an exception class that takes the base's constructors.
#define QUENDO_DECLARE_EXCEPTION(Name, Base)                                             \
    class Name : public Base {                                                           \
    public:                                                                              \
        QUENDO_EXCEPTION_CONSTRUCTOR explicit Name(std::string message)                  \
            : Base(std::move(message)) {}                                                \
        QUENDO_EXCEPTION_CONSTRUCTOR Name(std::string message, std::exception_ptr inner) \
            : Base(std::move(message), std::move(inner)) {}                              \
    }

// A required argument (function reference, interface, factory) is missing.
QUENDO_DECLARE_EXCEPTION(EArgumentNilException, Exception);
// An argument has a value that the operation refuses.
QUENDO_DECLARE_EXCEPTION(EArgumentException, Exception);
// A constructor that must not be used was called.
QUENDO_DECLARE_EXCEPTION(ENoConstructException, Exception);
// A collection operation failed: duplicate key on add, missing key on get.
QUENDO_DECLARE_EXCEPTION(EListError, Exception);
// An index outside the valid range was read.
QUENDO_DECLARE_EXCEPTION(ERangeError, Exception);
// An integer result does not fit its type ("Integer overflow").
QUENDO_DECLARE_EXCEPTION(EIntOverflow, Exception);

// An input/output operation failed; carries the Windows-numbered error code.
class EInOutError : public Exception {
public:
    QUENDO_EXCEPTION_CONSTRUCTOR EInOutError(std::string message, std::uint32_t errorCode)
        : Exception(std::move(message)), FErrorCode(errorCode) {}
    std::uint32_t getErrorCode() const noexcept { return FErrorCode; }

private:
    std::uint32_t FErrorCode;
};

// A foreign exception raised through raiseWithStackInfo: caught as E, reported as E,
// and carrying the stack information of where it was raised.
template <typename E>
class TStackInfoException final : public E, public TStackInfoCarrier {
public:
    QUENDO_EXCEPTION_CONSTRUCTOR explicit TStackInfoException(E raised) : E(std::move(raised)) {}
    const std::type_info& getExceptClass() const noexcept override { return typeid(E); }
};

// Raises e so that it carries stack information like the framework's own exceptions
// (which record it anyway and are raised unchanged). For other exception types at
// places where their stack matters: `raiseWithStackInfo(std::runtime_error("..."))`.
template <typename E>
[[noreturn]] QUENDO_EXCEPTION_CONSTRUCTOR void raiseWithStackInfo(E&& e) {
    using TRaised = std::decay_t<E>;
    if constexpr (std::is_base_of_v<TStackInfoCarrier, TRaised>) {
        throw std::forward<E>(e);
    } else {
        throw TStackInfoException<TRaised>(std::forward<E>(e));
    }
}

}  // namespace Quendo::System
