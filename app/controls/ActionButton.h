#pragma once
// A push button bound to an action, as the wizard's three buttons are: it takes the
// action's caption, and a click triggers the action. Binding another action replaces
// the first; the button's own enabled state is set by its owner.

#include <QAction>
#include <QPointer>
#include <QPushButton>

namespace Quendo::Controls {

class TActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit TActionButton(QWidget* parent = nullptr);

    QAction* getAction() const { return FAction; }
    void setAction(QAction* action);

private:
    QPointer<QAction> FAction;
};

}  // namespace Quendo::Controls
