/*
 * Starts the application, builds the wizard window with its model, info container and page
 * factory, and turns an exception that reaches the display into a log entry, an error box and the
 * end of the program. run() sets up logging, the application object, the pictures and the
 * exception handler in that order before it makes the window, since each later step may need the
 * earlier ones. gTerminateRequested links handleFatalException with run() for errors that come
 * before the event loop.
 */
#include "app/FormMain.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <memory>

#include "app/AnonymousExceptionEventHandler.h"
#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/MessageBox.h"
#include "app/Model.h"
#include "app/Pictures.h"
#include "app/QtTranslations.h"
#include "app/controls/Look.h"
#include "app/dmimg.h"
#include "framework/lang/ExceptionText.h"
#include "framework/lang/SmartPointer.h"
#include "framework/lang/TypeNames.h"
#include "framework/logging/Manager.h"

namespace Quendo::KuvoOnlineCheck::GUI::Form::Main {

namespace {

using Quendo::Common::Logging::Manager::TLogManager;
using Quendo::System::Logging::Common::eSTACK_TRACE_LEVEL;
using Quendo::System::Logging::Common::LOG_LEVEL_FATAL;

constexpr const char* LOGGER_NAME = "KuvoOnlineCheck";
constexpr int EXIT_CODE_FATAL = 1;
const QString LINE_BREAK = QStringLiteral("\r\n");

// Set once a fatal error has asked the program to end; the loop is not entered then.
bool gTerminateRequested = false;

// The two contact macros have to be string literals, because QStringLiteral accepts nothing else.
QString contactLines() {
    return QStringLiteral("Telefon: ") + QStringLiteral(KUVO_IT_SERVICE_PHONE) + LINE_BREAK +
           QStringLiteral("E-Mail: ") + QStringLiteral(KUVO_IT_SERVICE_EMAIL);
}

// The logger, taken afresh for every entry: the window may be gone already.
Base::TLoggerRef logger() {
    return TLogManager::getLogger(LOGGER_NAME);
}

// The name of the type of the exception being handled.
std::string currentExceptionTypeName() {
    // Inside catch (...) there is no object to ask for its type, so the C++ runtime is asked. The
    // answer is valid only while an exception is being handled and may be null, hence "unknown".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type != nullptr ? Quendo::System::TypeNames::dottedName(
                                 Quendo::System::TypeNames::demangle(type->name()))
                           : std::string("unknown");
}

}  // namespace

// The base constructor has already built the widgets. The factory comes last because it receives
// the model, the container and the logger; no page is made until the window is activated or shown.
TAFMain::TAFMain() {
    FLogger = TLogManager::getLogger(LOGGER_NAME);
    FLogger->info("Application started.");
    FModel = std::make_shared<Model::TModel>();
    FInfoContainer = std::make_shared<InfoContainer::TInfoContainer>();
    FActivateDurchlaufen = false;
    FFrameFactory =
        std::make_shared<Frame::Factory::TFrameFactory>(FModel, FInfoContainer, FLogger);
}

QString TAFMain::errorText(const QString& message) {
    return QStringLiteral("Es ist folgender Fehler aufgetreten:") + LINE_BREAK + message +
           LINE_BREAK + QStringLiteral("Bitte wenden Sie sich an den IT-Service von Quendo.") +
           LINE_BREAK + LINE_BREAK + contactLines();
}

QString TAFMain::unknownErrorText() {
    return QStringLiteral(
               "Es ist ein unbekannter Fehler aufgetreten. Bitte wenden Sie sich an den "
               "IT-Service von Quendo.") +
           LINE_BREAK + LINE_BREAK + contactLines();
}

// Rethrows the exception to sort it by type, so error must not be null. In both branches the log
// is written and flushed before the box opens, so the entries do not depend on the user closing
// it.
void TAFMain::handleFatalException(QObject*, std::exception_ptr error) {
    QString text;
    QString caption;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        using namespace Quendo::System::ExceptionText;
        logger()->fatal("KuvoOnlineCheck Exception: " + fullTextOf(e));
        logger()->catching(&e, LOG_LEVEL_FATAL,
                           {eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW});
        logger()->flush();
        text = errorText(QString::fromStdString(messageOf(e)));
        caption = QStringLiteral("KUVO-Online Check Fehler");
    } catch (...) {
        // Not an exception object: there is nothing recorded about where it came from,
        // so the stack of its handling is logged instead.
        logger()->fatal("Unbekannte Exception: " + currentExceptionTypeName());
        logger()->logStackTrace("Unbekannte Exception", LOG_LEVEL_FATAL,
                                {eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW});
        logger()->flush();
        text = unknownErrorText();
        caption = QStringLiteral("Unbekannter Fehler");
    }
    MessageBox::showError(text, caption);
    // exit() has no effect while no event loop runs. If the window fails to come up, this flag is
    // what makes run() skip exec() and return 1.
    gTerminateRequested = true;
    QCoreApplication::exit(EXIT_CODE_FATAL);
}

// argc and argv have to outlive the call's application object, because QApplication keeps the
// reference to argc.
int TAFMain::run(int& argc, char** argv) {
    using Quendo::System::Application::AnonymousExceptionEventHandler::TAnonExceptionEventHandler;
    using Quendo::System::Application::AnonymousExceptionEventHandler::
        TAnonymousExceptionEventHandler;
    using Quendo::System::Lang::SmartPointer::TSmartPtr;

    TAnonExceptionEventHandler handler = &TAFMain::handleFatalException;
    TLogManager::start();
    int exitCode = 0;
    {
        // Logging is shut down after the window is gone, whatever happens in between.
        struct TShutDownLogging {
            ~TShutDownLogging() { TLogManager::shutdown(); }
        } shutDownLogging;

        Application::TKuvoApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("KuvoOnlineCheck"));
        QtTranslations::install(application);
        // Lets the desktop match the window to the installed desktop entry and its icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("de.quendo.KuvoOnlineCheck"));
        // Needs the application object above, since a QPixmap cannot be made before it exists.
        QGuiApplication::setWindowIcon(
            QIcon(Pictures::render(Pictures::APP_ICON, QSize(256, 256))));
        Quendo::Controls::Look::applyApplicationLook();
        // Has to precede the window, whose constructor takes the help icon from DMIMG1.
        dmimg::DMIMG1 = new dmimg::TDMIMG1(&application);
        auto handlerComponent = TSmartPtr<TAnonymousExceptionEventHandler>::Create(
            new TAnonymousExceptionEventHandler(&application, handler));

        std::unique_ptr<TAFMain> window;
        try {
            // The constructor runs outside event delivery, so notify() cannot catch what it
            // raises; the catch below hands it to the same handler. window then stays null, which
            // reset() accepts.
            window = std::make_unique<TAFMain>();
            window->show();
        } catch (...) {
            Quendo::System::Application::ExceptionHandlerBase::handleApplicationException(
                nullptr, std::current_exception());
        }
        // exec() returns the code given to exit(): 0 from "Fertig" or "Beenden", 1 from
        // handleFatalException.
        exitCode = gTerminateRequested ? EXIT_CODE_FATAL : application.exec();
        // The window goes first, while handler and application still exist, so an exception handed
        // over during its teardown still finds the handler. Then the handler is released, before
        // the application it was given as owner.
        window.reset();
        handlerComponent = {};
    }
    return exitCode;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Form::Main
