#pragma once
// The application's exception display. An exception that escapes one of the
// program's event handlers (a button, an action, a timer tick) goes to the handler
// component created last and still alive. Without one, the default display shows
// the exception's message in a plain error box and the program goes on.
//
// Event handlers reach this through guarded(), which every connection of the
// wizard uses, and the application object's event delivery (Application.h) for
// everything else. Qt itself must never see an exception pass through it.
//
// GUI thread only.

#include <QObject>
#include <exception>
#include <utility>

namespace Quendo::System::Application::ExceptionHandlerBase {

class TApplicationExceptionHandlerBase : public QObject {
    Q_OBJECT
public:
    // Becomes the handler until it is destroyed.
    explicit TApplicationExceptionHandlerBase(QObject* owner);
    ~TApplicationExceptionHandlerBase() override;

    // What the application's exception event calls: sender is the object whose
    // event handler raised, error what it raised (any type).
    virtual void handleException(QObject* sender, std::exception_ptr error) = 0;
};

// Hands what an event handler raised to the current handler, or to the default
// display. Never raises.
void handleApplicationException(QObject* sender, std::exception_ptr error) noexcept;

// The handler wrapped so that whatever it raises goes to handleApplicationException
// with sender; signal arguments are not passed on.
template <typename F>
auto guarded(QObject* sender, F handler) {
    return [sender, handler = std::move(handler)]() mutable {
        try {
            handler();
        } catch (...) {
            handleApplicationException(sender, std::current_exception());
        }
    };
}

}  // namespace Quendo::System::Application::ExceptionHandlerBase
