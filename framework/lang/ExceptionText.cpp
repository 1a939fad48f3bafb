/*
 * Follows a chain of wrapped exceptions by alternating innerOf, which fetches the next link, with
 * objectOf, which makes that link readable, until either yields null.
 */
#include "framework/lang/ExceptionText.h"

#include "framework/lang/Exceptions.h"

namespace Quendo::System::ExceptionText {

// The framework test comes first and its answer is final: a null inner exception ends the chain
// there.
std::exception_ptr innerOf(const std::exception& ex) {
    if (const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&ex)) {
        return framework->getInnerException();
    }
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&ex)) {
        return nested->nested_ptr();
    }
    return nullptr;
}

const std::exception* objectOf(const std::exception_ptr& wrapped) {
    if (!wrapped) return nullptr;
    try {
        // An exception_ptr gives no direct access to its object, so it is rethrown and caught by
        // reference.
        std::rethrow_exception(wrapped);
    } catch (const std::exception& e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

std::string messageOf(const std::exception& ex) {
    if (const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&ex)) {
        return framework->getMessage();
    }
    return ex.what();
}

std::string fullTextOf(const std::exception& ex) {
    std::string text = messageOf(ex);
    // Every wrapped exception is kept alive by the one that wraps it.
    for (const std::exception* wrapped = objectOf(innerOf(ex)); wrapped != nullptr;
         wrapped = objectOf(innerOf(*wrapped))) {
        text += "\r\n" + messageOf(*wrapped);
    }
    // A wrapping B wrapping C gives "A\r\nB\r\nC", without a trailing break.
    return text;
}

}  // namespace Quendo::System::ExceptionText
