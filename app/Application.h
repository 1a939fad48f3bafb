#pragma once
// The application object. Every event it delivers that raises an exception hands
// the exception to the application's exception display (ExceptionHandlerBase.h)
// instead of letting it unwind through Qt.

#include <QApplication>

namespace Quendo::KuvoOnlineCheck::GUI::Application {

class TKuvoApplication final : public QApplication {
    Q_OBJECT
public:
    TKuvoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Application
