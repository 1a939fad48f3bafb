/*
 * Passes exceptions on to a plain function; an empty function is refused before the component can
 * be used.
 */
#include "app/AnonymousExceptionEventHandler.h"

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Application::AnonymousExceptionEventHandler {

namespace {
TAnonExceptionEventHandler checked(TAnonExceptionEventHandler handler) {
    if (!handler) throw Quendo::System::EArgumentNilException("handler is nil");
    return handler;
}
}  // namespace

// The base constructor has already registered this object when checked raises; the base destructor
// then takes it off the handler list again.
TAnonymousExceptionEventHandler::TAnonymousExceptionEventHandler(QObject* owner,
                                                                 TAnonExceptionEventHandler handler)
    : TApplicationExceptionHandlerBase(owner), FHandler(checked(std::move(handler))) {}

void TAnonymousExceptionEventHandler::handleException(QObject* sender, std::exception_ptr error) {
    FHandler(sender, std::move(error));
}

}  // namespace Quendo::System::Application::AnonymousExceptionEventHandler
