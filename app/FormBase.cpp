/*
 * Moves a wizard window through a stack of pages: a navigation click or a page notification leads
 * to showFrame and then updateButtons, which copies the shared model into the button row. FModel
 * and FFrameFactory are still null when the base constructor ends; a derived class has to fill
 * them before the first activation, because FormActivate asks the factory for the first page.
 * After that a page writes its wishes into the model and its change callback arrives in
 * frameChanged. Actions run inside guarded(), so what they raise goes to the exception display.
 */
#include "app/FormBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/ExceptionHandlerBase.h"
#include "app/HelpLinks.h"
#include "app/Pictures.h"
#include "app/controls/Look.h"
#include "app/dmimg.h"
#include "platform/WindowMenu.h"

namespace Quendo::KuvoOnlineCheck::GUI::Form::Base {

namespace {

using HelpLinks::eKundenURL;
using Quendo::System::Application::ExceptionHandlerBase::guarded;

constexpr int WINDOW_WIDTH = 854;
constexpr int WINDOW_HEIGHT = 572;
constexpr int WIDE_BUTTON_WIDTH = 150;
const QString STYLE_SHEET = QStringLiteral(":/app/KuvoOnlineCheck.qss");

// An unreadable resource gives an empty sheet, so the window still comes up with the palette and
// fonts set in applyLook.
QString readStyleSheet() {
    QFile file(STYLE_SHEET);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// setupUi has to come first: the other two calls reach into the widgets and actions it creates.
TAFKuvoOnlineCheckBase::TAFKuvoOnlineCheckBase() : QWidget(nullptr) {
    FUi.setupUi(this);
    applyLook();
    connectActions();
}

TAFKuvoOnlineCheckBase::~TAFKuvoOnlineCheckBase() {
    // The focus moves while QWidget's destructor takes the buttons down; this part of
    // the window is gone by then.
    disconnect(FFocusWatch);
}

void TAFKuvoOnlineCheckBase::applyLook() {
    // CustomizeWindowHint switches off the default decorations, so just the parts listed here are
    // requested: title, system menu and close box, but no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setFont(Quendo::Controls::Look::bodyFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setStyleSheet(readStyleSheet());

    FUi.ImageLogo->setPixmap(Pictures::render(Pictures::LOGO, FUi.ImageLogo->size()));
    FUi.StatusBar->setFont(Quendo::Controls::Look::font(Quendo::Controls::Look::FAMILY_ARIAL, 13));
    // The page control shows the sheets' content only, inset like a tab sheet.
    FUi.SetupPageControl->setContentsMargins(4, 4, 4, 1);
    // TAFMain::run sets DMIMG1 before it makes the window; without it the button keeps what the
    // form gave it.
    if (dmimg::DMIMG1 != nullptr) {
        FUi.ToolButton->setIcon(dmimg::DMIMG1->ImageList1->getIcon(dmimg::IMAGE_HELP));
    }
    // Gives both buttons an action before the model has named one, which updateButtons falls back
    // on for a value the button does not honour.
    FUi.btnZurueck->setAction(FUi.ActionZurueck);
    FUi.btnWeiter->setAction(FUi.ActionWeiter);
    if (const QScreen* screen = this->screen()) {
        // Centres on the area without task bars. With 1920 x 1040 available at (0, 0) the centres
        // are (959, 519) and (426, 285), so the window goes to (533, 234).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TAFKuvoOnlineCheckBase::connectActions() {
    const auto on = [this](QAction* action, void (TAFKuvoOnlineCheckBase::*handler)()) {
        connect(action, &QAction::triggered, this,
                guarded(this, [this, handler] { (this->*handler)(); }));
    };
    on(FUi.ActionZurueck, &TAFKuvoOnlineCheckBase::ActionZurueckExecute);
    on(FUi.ActionWeiter, &TAFKuvoOnlineCheckBase::ActionWeiterExecute);
    on(FUi.ActionAbbrechen, &TAFKuvoOnlineCheckBase::ActionAbbrechenExecute);
    on(FUi.ActionFertig, &TAFKuvoOnlineCheckBase::ActionFertigExecute);
    // "Fortsetzen" is a step back: the page shown by "Abbrechen" lies on top of the stack, and
    // removing it brings back the page beneath.
    on(FUi.ActionFortsetzen, &TAFKuvoOnlineCheckBase::ActionZurueckExecute);
    on(FUi.ActionBeenden, &TAFKuvoOnlineCheckBase::ActionFertigExecute);
    on(FUi.ActionJa, &TAFKuvoOnlineCheckBase::ActionJaExecute);
    on(FUi.ActionNein, &TAFKuvoOnlineCheckBase::ActionNeinExecute);
    on(FUi.ActionBerechnen, &TAFKuvoOnlineCheckBase::ActionBerechnenExecute);
    on(FUi.ActionKundenbereichOeffnen, &TAFKuvoOnlineCheckBase::ActionKundenbereichOeffnenExecute);
    connect(FUi.ToolButton, &QToolButton::clicked, this,
            guarded(this, [this] { ToolButtonClick(); }));

    // The buttons take Enter themselves when they have the focus; "Weiter" is the
    // default button that Enter presses elsewhere, and looks like it unless another
    // button has the focus.
    for (auto* button : {FUi.btnZurueck, FUi.btnWeiter, FUi.btnAbbrechen}) {
        // Qt turns autoDefault on by itself only for buttons in a QDialog; this window is a plain
        // QWidget, so Enter on a focused button depends on this call.
        button->setAutoDefault(true);
    }
    FUi.btnWeiter->setDefault(true);
    FFocusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this] { updateDefaultButton(); });
}

// Follows the focus across the application. "Weiter" loses the default look only while another
// push button of this same window has the focus; focus in a text field, in a message box or
// nowhere leaves it the default.
void TAFKuvoOnlineCheckBase::updateDefaultButton() {
    const auto* focused = qobject_cast<const QPushButton*>(QApplication::focusWidget());
    FUi.btnWeiter->setDefault(focused == nullptr || focused == FUi.btnWeiter ||
                              focused->window() != this);
}

// Receives the keys the focused widget did not take. Outside a QDialog, Qt does not press the
// default button on Enter, so it is done here. click() ignores a disabled button but would work on
// a hidden one, hence the visibility tests.
void TAFKuvoOnlineCheckBase::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, which must not count as a modifier;
    // Shift+Enter or Ctrl+Enter still goes to the base class.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) return QWidget::keyPressEvent(event);
    // A focused tool button (help, folder) is a button like the others.
    if (auto* tool = qobject_cast<QToolButton*>(QApplication::focusWidget())) {
        tool->click();
    } else if (FUi.btnWeiter->isVisibleTo(this) && FUi.btnWeiter->isEnabled() &&
               FUi.panButtons->isVisibleTo(this)) {
        FUi.btnWeiter->click();
    }
}

// Null when the stack is empty and also when the current widget is not a TFrameBase, so callers
// have to test the result.
TFrameBase* TAFKuvoOnlineCheckBase::getCurrentFrame() const {
    return qobject_cast<TFrameBase*>(FUi.SetupPageControl->currentWidget());
}

// Keeps the rule that the current page is the last one in the stack; going back relies on it.
void TAFKuvoOnlineCheckBase::addPage(TFrameBase* page) {
    FUi.SetupPageControl->addWidget(page);
    FUi.SetupPageControl->setCurrentIndex(FUi.SetupPageControl->count() - 1);
}

// Leaves the choice of the new current page to the caller, which sets the index to count() - 1
// afterwards to restore the order of the stack.
void TAFKuvoOnlineCheckBase::removeCurrentPage() {
    QWidget* page = FUi.SetupPageControl->currentWidget();
    if (page == nullptr) return;
    FUi.SetupPageControl->removeWidget(page);
    page->hide();
    // The page may be the one whose notification is running now.
    page->deleteLater();
}

void TAFKuvoOnlineCheckBase::showFrame(int direction, bool keepCurrent) {
    auto* pages = FUi.SetupPageControl;
    if (direction > 0) {
        TFrameBase* current = getCurrentFrame();
        // The page is made before anything is removed, so a null result leaves the stack, the
        // current page and the close command as they were.
        TFrameBase* page = FFrameFactory->nextFrame();
        if (page == nullptr) return;
        // objectName serves as the page's identity: a step to the kind of page already shown
        // discards the new object and keeps the current one, without another init.
        if (current != nullptr && page->objectName() == current->objectName()) {
            delete page;
        } else {
            // With pages 0, 1, 2 and page 2 to be removed, page 1 becomes current for a moment and
            // the new page is then appended at index 2, so "Zurück" from there leads to page 1.
            if (current != nullptr && FModel->isSeiteNachVerlassenLoeschen() && !keepCurrent) {
                removeCurrentPage();
                pages->setCurrentIndex(pages->count() - 1);
            }
            addPage(page);
            // Callback first, then init: the page is already current and connected, so a
            // notification sent during init reaches frameChanged and finds the right page.
            page->setOnChange([this](QObject* sender) { frameChanged(sender); });
            page->init();
        }
    } else if (pages->count() >= 1 && pages->currentIndex() > 0) {
        // With pages 0, 1, 2 this drops page 2 and shows page 1. Its init runs again because the
        // model is shared and still holds the values of the page just removed.
        removeCurrentPage();
        pages->setCurrentIndex(pages->count() - 1);
        if (TFrameBase* previous = getCurrentFrame()) previous->init();
    }
    updateCloseCommand();
}

// showFrame calls this after init, so an isLastPage value set there already counts. An empty stack
// has index -1 and counts as not closable unless the model says last page.
void TAFKuvoOnlineCheckBase::updateCloseCommand() {
    FCloseCommandEnabled = FUi.SetupPageControl->currentIndex() == 0 || FModel->isLastPage();
    applyCloseCommand();
}

// internalWinId() is asked instead of winId(), which would force a native window into being.
// Before there is one the call does nothing; event() repeats it on Show and WinIdChange.
void TAFKuvoOnlineCheckBase::applyCloseCommand() {
    // Only a real window of the windows platform has a system menu; the handles of
    // other platforms (offscreen, xcb) are no window handles of the system.
    if (internalWinId() == 0 || QGuiApplication::platformName() != QStringLiteral("windows")) {
        return;
    }
    Quendo::Platform::setCloseCommandEnabled(static_cast<std::uintptr_t>(internalWinId()),
                                             FCloseCommandEnabled);
}

void TAFKuvoOnlineCheckBase::frameChanged(QObject*) {
    if (FModel->isSeiteVerlassen()) {
        // The removal flag in the model is still set when showFrame runs. Once the page has been
        // removed here, keep stops showFrame from removing the page beneath it as well.
        bool keep = false;
        auto* pages = FUi.SetupPageControl;
        if (FModel->isSeiteNachVerlassenLoeschen() && pages->count() >= 1 &&
            pages->currentIndex() >= 1) {
            removeCurrentPage();
            pages->setCurrentIndex(pages->count() - 1);
            keep = true;
        }
        showFrame(1, keep);
    }
    updateButtons();
}

QAction* TAFKuvoOnlineCheckBase::abbrechenActionFor(eButtonAction action) const {
    switch (action) {
        case eButtonAction::Abbrechen:
            return FUi.ActionAbbrechen;
        case eButtonAction::Fertig:
            return FUi.ActionFertig;
        case eButtonAction::Beenden:
            return FUi.ActionBeenden;
        default:
            return nullptr;
    }
}

QAction* TAFKuvoOnlineCheckBase::weiterActionFor(eButtonAction action) const {
    switch (action) {
        case eButtonAction::Weiter:
            return FUi.ActionWeiter;
        case eButtonAction::Berechnen:
            return FUi.ActionBerechnen;
        case eButtonAction::Fortsetzen:
            return FUi.ActionFortsetzen;
        case eButtonAction::Beenden:
            return FUi.ActionBeenden;
        case eButtonAction::KundenBereichOeffnen:
            return FUi.ActionKundenbereichOeffnen;
        case eButtonAction::Wiederholen:
            return FUi.ActionWiederholen;
        case eButtonAction::Ja:
            return FUi.ActionJa;
        default:
            return nullptr;
    }
}

QAction* TAFKuvoOnlineCheckBase::zurueckActionFor(eButtonAction action) const {
    switch (action) {
        case eButtonAction::Zurueck:
            return FUi.ActionZurueck;
        case eButtonAction::Fortsetzen:
            return FUi.ActionFortsetzen;
        case eButtonAction::Beenden:
            return FUi.ActionBeenden;
        case eButtonAction::Wiederholen:
            return FUi.ActionWiederholen;
        case eButtonAction::Nein:
            return FUi.ActionNein;
        default:
            return nullptr;
    }
}

// Visibility comes first, then the action, then the enabled state, so the model has the last word
// on whether a button can be pressed. A hidden button keeps its old action and state.
void TAFKuvoOnlineCheckBase::updateButtons() {
    const IModel& model = *FModel;
    FUi.panButtons->setVisible(model.isButtonsVisible());
    if (model.isButtonsVisible()) {
        // A value a button does not honour leaves its action, and with it its caption.
        const auto bind = [](Quendo::Controls::TActionButton* button, QAction* action) {
            button->setAction(action != nullptr ? action : button->getAction());
        };
        auto* abbrechen = FUi.btnAbbrechen;
        abbrechen->setVisible(model.isButtonAbbrechenVisible());
        if (model.isButtonAbbrechenVisible()) {
            bind(abbrechen, abbrechenActionFor(model.getButtonAbbrechenAction()));
            abbrechen->setEnabled(model.isButtonAbbrechenZulaessig());
            // repaint() draws at once, where update() would wait for the event loop, so the new
            // state shows even if the GUI thread is busy next.
            abbrechen->repaint();
        }
        auto* weiter = FUi.btnWeiter;
        weiter->setVisible(model.isButtonWeiterVisible());
        if (model.isButtonWeiterVisible()) {
            weiter->setText(QStringLiteral("Weiter"));
            bind(weiter, weiterActionFor(model.getButtonWeiterAction()));
            if (model.getButtonWeiterAction() == eButtonAction::KundenBereichOeffnen) {
                weiter->setFixedWidth(WIDE_BUTTON_WIDTH);
            }
            weiter->setEnabled(model.isButtonWeiterZulaessig());
            weiter->repaint();
        }
        auto* zurueck = FUi.btnZurueck;
        zurueck->setVisible(model.isButtonZurueckVisible());
        if (model.isButtonZurueckVisible()) {
            bind(zurueck, zurueckActionFor(model.getButtonZurueckAction()));
            zurueck->setEnabled(model.isButtonZurueckZulaessig());
            zurueck->repaint();
        }
    }
    // Comes after the buttons are updated, because a disabled button does not take the focus.
    switch (model.getButtonFocus()) {
        case Common::eButton::BACK:
            FUi.btnZurueck->setFocus();
            break;
        case Common::eButton::NEXT:
            FUi.btnWeiter->setFocus();
            break;
        case Common::eButton::CANCEL:
            FUi.btnAbbrechen->setFocus();
            break;
        case Common::eButton::NONE:
            break;
    }
    // Runs once per page change, so later model updates do not pull the focus away from the user.
    // As a QPointer, FFocusedPage turns null when its page is deleted, and a new page at the same
    // address is not mistaken for it.
    if (TFrameBase* page = getCurrentFrame(); page != FFocusedPage) {
        FFocusedPage = page;
        if (page != nullptr) arrangeFocus(*page);
    }
}

void TAFKuvoOnlineCheckBase::arrangeFocus(TFrameBase& page) {
    // Tab goes in reading order: the help button, the page, the button row.
    QWidget* previous = FUi.ToolButton;
    for (QWidget* control : page.getTabControls()) {
        // setTabOrder links one pair at a time, so previous has to move along. Two page controls
        // c1 and c2 give: help, c1, c2, back, next, cancel.
        setTabOrder(previous, control);
        previous = control;
    }
    for (QWidget* button : {FUi.btnZurueck, FUi.btnWeiter, FUi.btnAbbrechen}) {
        setTabOrder(previous, button);
        previous = button;
    }
    const auto usable = [this](QWidget* control) {
        return control != nullptr && control->isVisibleTo(this) && control->isEnabled();
    };
    QWidget* first = page.getFirstFocus();
    // If "Abbrechen" is not usable either, the focus stays where it is.
    if (!usable(first)) first = usable(FUi.btnWeiter) ? FUi.btnWeiter : FUi.btnAbbrechen;
    if (usable(first)) first->setFocus(Qt::OtherFocusReason);
}

// The flag is set before the page is made, so an activation arriving while showFrame still runs
// does not start a second first page.
void TAFKuvoOnlineCheckBase::FormActivate() {
    if (FActivateDurchlaufen) return;
    FActivateDurchlaufen = true;
    showFrame(1, false);
    updateButtons();
}

void TAFKuvoOnlineCheckBase::ToolButtonClick() {
    HelpLinks::openKundenURL(eKundenURL::FAQKuvoOnlineCheck);
}

void TAFKuvoOnlineCheckBase::ActionKundenbereichOeffnenExecute() {
    HelpLinks::openKundenURL(eKundenURL::KUVOOnline);
}

void TAFKuvoOnlineCheckBase::ActionZurueckExecute() {
    showFrame(0, false);
    updateButtons();
}

void TAFKuvoOnlineCheckBase::ActionWeiterExecute() {
    // Runs before the factory is asked, so what the page changes in the model here affects the
    // next page. A page that leaves by notification goes through frameChanged and skips this call.
    if (TFrameBase* current = getCurrentFrame()) current->beforeNext();
    showFrame(1, false);
    updateButtons();
}

void TAFKuvoOnlineCheckBase::ActionAbbrechenExecute() {
    // The page's stop callback runs while the page is still current, before the next page is set
    // to Abbruch and shown.
    if (TFrameBase* current = getCurrentFrame(); current != nullptr && current->getOnStop()) {
        current->getOnStop()(this);
    }
    FModel->setNaechstesFrame(Common::eNextFrame::Abbruch);
    showFrame(1, false);
    updateButtons();
}

void TAFKuvoOnlineCheckBase::ActionFertigExecute() {
    QCoreApplication::exit(0);
}

bool TAFKuvoOnlineCheckBase::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The first page is shown once the window is up; activation may not come where
    // no window manager runs, so showing the window counts too.
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    } else if (event->type() == QEvent::Show && !FActivateDurchlaufen) {
        // Delay 0 lets the show event finish first. If activation comes too, the flag in
        // FormActivate makes the later call do nothing.
        QTimer::singleShot(0, this, guarded(this, [this] { FormActivate(); }));
    }
    // A new native window has a system menu of its own.
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
        applyCloseCommand();
    }
    return handled;
}

void TAFKuvoOnlineCheckBase::closeEvent(QCloseEvent* event) {
    // spontaneous() is true for a request from the window system, such as the close box; a close()
    // from the program itself is not held back here.
    if (event->spontaneous() && !FCloseCommandEnabled) {
        // As a greyed close box answers: a beep, and the way out the page offers.
        QApplication::beep();
        if (FUi.btnAbbrechen->isVisibleTo(this) && FUi.btnAbbrechen->isEnabled()) {
            FUi.btnAbbrechen->setFocus(Qt::OtherFocusReason);
        }
        return event->ignore();
    }
    if (!FormCloseQuery()) return event->ignore();
    event->accept();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Form::Base
