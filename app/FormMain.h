#pragma once
// The program's window and its whole life: run starts logging, the application
// object, the image module and the exception display, shows the window and runs
// the message loop; afterwards it frees the window and shuts logging down.
//
// An exception that escapes an event handler ends the program: it is logged at
// fatal level with its stack traces, shown in an error box naming the IT service,
// and the message loop ends.
//
// GUI thread only.

#include <QString>
#include <exception>

#include "app/FormBase.h"

namespace Quendo::KuvoOnlineCheck::GUI::Form::Main {

class TAFMain final : public Base::TAFKuvoOnlineCheckBase {
    Q_OBJECT
public:
    // FormCreate: the logger "KuvoOnlineCheck", a new model, information container
    // and page factory. The first page appears when the window is first activated.
    TAFMain();

    QString getProgramName() const override { return QStringLiteral("KuvoOnlineCheck"); }

    // The whole program; answers its exit code: 0, or 1 after a fatal error.
    static int run(int& argc, char** argv);

    // The exception display of a running program: logs error, shows the error box and
    // ends the message loop with exit code 1.
    static void handleFatalException(QObject* sender, std::exception_ptr error);
    // The error box texts.
    static QString errorText(const QString& message);
    static QString unknownErrorText();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Form::Main
