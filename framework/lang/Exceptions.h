#pragma once
// General exception types shared by every framework unit.
//
// Every framework failure is an exception derived from Exception with an English
// message. A wrapped cause travels as the inner exception; callers that wrap put
// the cause's text into their own message where the unit says so.
// Exceptions are immutable after construction and may be copied across threads.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Quendo::System {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    Exception(std::string message, std::exception_ptr inner)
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
#define QUENDO_DECLARE_EXCEPTION(Name, Base)                                    \
    class Name : public Base {                                                  \
    public:                                                                     \
        explicit Name(std::string message) : Base(std::move(message)) {}        \
        Name(std::string message, std::exception_ptr inner)                     \
            : Base(std::move(message), std::move(inner)) {}                     \
    }

// A required argument (function reference, interface, factory) is missing.
QUENDO_DECLARE_EXCEPTION(EArgumentNilException, Exception);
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
    EInOutError(std::string message, std::uint32_t errorCode)
        : Exception(std::move(message)), FErrorCode(errorCode) {}
    std::uint32_t getErrorCode() const noexcept { return FErrorCode; }

private:
    std::uint32_t FErrorCode;
};

}  // namespace Quendo::System
