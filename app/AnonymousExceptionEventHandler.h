#pragma once
// The application's exception display as a function: every exception that reaches
// the application goes to the function given at construction.
//
// GUI thread only.

#include <exception>
#include <functional>

#include "app/ExceptionHandlerBase.h"

namespace Quendo::System::Application::AnonymousExceptionEventHandler {

// Called with the object whose event handler raised and what it raised.
using TAnonExceptionEventHandler = std::function<void(QObject* sender, std::exception_ptr error)>;

class TAnonymousExceptionEventHandler final
    : public ExceptionHandlerBase::TApplicationExceptionHandlerBase {
    Q_OBJECT
public:
    // An empty handler raises EArgumentNilException "handler is nil".
    TAnonymousExceptionEventHandler(QObject* owner, TAnonExceptionEventHandler handler);

    void handleException(QObject* sender, std::exception_ptr error) override;

private:
    const TAnonExceptionEventHandler FHandler;
};

}  // namespace Quendo::System::Application::AnonymousExceptionEventHandler
