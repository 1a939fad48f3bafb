#pragma once
// The wizard's window: a fixed form with the red line, the head (logo, title, help
// button), the pages one at a time, the three wizard buttons and a status bar.
//
// It never decides the flow: after every button action and every page notification
// it mirrors the shared model into the buttons and, when asked, shows the page the
// factory makes for the model's next page. Pages the user has passed stay (hidden)
// so that "Zurück" returns to them; only a page that asks for it is removed when
// left forward.
//
// The close box is allowed on the first page and on the last page only; elsewhere a
// close request of the user is refused with a beep, "Abbrechen" taking the focus,
// and the wizard is left through its buttons. On Windows the close command of the
// system menu is greyed with it, and the close box with that.
//
// Keyboard: a focused button takes Enter and Space itself; elsewhere Enter presses
// "Weiter", the default button. Tab runs from the help button through the page to
// the button row; each page starts with the focus on its first control (or on
// "Weiter", else "Abbrechen").
//
// GUI thread only.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/Common.h"
#include "app/FrameBase.h"
#include "app/FrameFactory.h"
#include "calculation/InfoContainer.h"
#include "ui_FormBase.h"

namespace Quendo::KuvoOnlineCheck::GUI::Form::Base {

using Common::eButtonAction;
using Common::IModel;
using Common::TLoggerRef;
using Frame::Base::TFrameBase;
using Frame::Factory::IFrameFactory;
using InfoContainer::IInfoContainer;

class TAFKuvoOnlineCheckBase : public QWidget {
    Q_OBJECT
public:
    ~TAFKuvoOnlineCheckBase() override;

    // The program's name.
    virtual QString getProgramName() const = 0;

    // The page shown now, or null.
    TFrameBase* getCurrentFrame() const;
    // Whether the close command (the close box) is allowed now.
    bool isCloseCommandEnabled() const { return FCloseCommandEnabled; }
    // What the pages share, for those who look at what the window shows.
    const std::shared_ptr<IModel>& getModel() const { return FModel; }
    const std::shared_ptr<IInfoContainer>& getInfoContainer() const { return FInfoContainer; }

protected:
    TAFKuvoOnlineCheckBase();

    // Forward (direction > 0): the factory's next page becomes the current page;
    // the current one is removed first when its model asks for that and keepCurrent
    // is false. Backward: the current page is removed and the one before it
    // initialised again; nothing on the first page.
    void showFrame(int direction, bool keepCurrent);
    void removeCurrentPage();
    void addPage(TFrameBase* page);
    // A page's change notification.
    void frameChanged(QObject* sender);
    // Mirrors the model into the button row.
    void updateButtons();

    void FormActivate();
    bool FormCloseQuery() { return true; }
    void ToolButtonClick();
    void ActionZurueckExecute();
    void ActionWeiterExecute();
    void ActionAbbrechenExecute();
    void ActionFertigExecute();
    void ActionJaExecute() { ActionWeiterExecute(); }
    void ActionNeinExecute() { ActionZurueckExecute(); }
    void ActionBerechnenExecute() { ActionWeiterExecute(); }
    void ActionKundenbereichOeffnenExecute();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    Ui::AFKuvoOnlineCheckBase FUi;
    std::shared_ptr<IFrameFactory> FFrameFactory;
    std::shared_ptr<IModel> FModel;
    std::shared_ptr<IInfoContainer> FInfoContainer;
    TLoggerRef FLogger;
    bool FActivateDurchlaufen = false;

private:
    void applyLook();
    void connectActions();
    // The action a button takes for a model value; null: the button keeps its action.
    QAction* abbrechenActionFor(eButtonAction action) const;
    QAction* weiterActionFor(eButtonAction action) const;
    QAction* zurueckActionFor(eButtonAction action) const;
    void updateCloseCommand();
    // Greys or enables the close command of the system menu where there is one.
    void applyCloseCommand();
    void updateDefaultButton();
    // The tab order and the first focus of a page just shown.
    void arrangeFocus(TFrameBase& page);

    bool FCloseCommandEnabled = true;
    QMetaObject::Connection FFocusWatch;
    QPointer<TFrameBase> FFocusedPage;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Form::Base
