/*
 * Keeps a list of the living handler components, which enter and leave it in their constructor and
 * destructor, and gives an exception to the newest or, with none, to an error box.
 */
#include "app/ExceptionHandlerBase.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "app/MessageBox.h"

namespace Quendo::System::Application::ExceptionHandlerBase {

namespace {

// The handlers alive, oldest first.
std::vector<TApplicationExceptionHandlerBase*>& handlers() {
    static std::vector<TApplicationExceptionHandlerBase*> instance;
    return instance;
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

}  // namespace

TApplicationExceptionHandlerBase::TApplicationExceptionHandlerBase(QObject* owner)
    : QObject(owner) {
    handlers().push_back(this);
}

TApplicationExceptionHandlerBase::~TApplicationExceptionHandlerBase() {
    auto& list = handlers();
    // Handlers may go in any order: with A, B and C alive, destroying B leaves C in charge, while
    // destroying C hands over to B.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void handleApplicationException(QObject* sender, std::exception_ptr error) noexcept {
    try {
        // A handler that raises ends in the catch below; the default box is not tried then.
        if (!handlers().empty()) return handlers().back()->handleException(sender, error);
        Quendo::KuvoOnlineCheck::GUI::MessageBox::showError(messageOf(error),
                                                            QCoreApplication::applicationName());
    } catch (...) {
        // The display itself failed; there is nobody left to tell.
    }
}

}  // namespace Quendo::System::Application::ExceptionHandlerBase
