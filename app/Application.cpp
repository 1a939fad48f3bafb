/*
 * Puts a catch-all around Qt's event delivery: whatever escapes is handed over with the event's
 * receiver as sender.
 */
#include "app/Application.h"

#include "app/ExceptionHandlerBase.h"

namespace Quendo::KuvoOnlineCheck::GUI::Application {

TKuvoApplication::TKuvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKuvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Quendo::System::Application::ExceptionHandlerBase::handleApplicationException(
            receiver, std::current_exception());
        // Qt is told that the event was not handled.
        return false;
    }
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Application
