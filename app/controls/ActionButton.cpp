/*
 * Forwards a button's clicks to whichever action is bound at that moment.
 */
#include "app/controls/ActionButton.h"

namespace Quendo::Controls {

TActionButton::TActionButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        // FAction becomes null by itself when the action is destroyed, so a later click does
        // nothing.
        if (FAction) FAction->trigger();
    });
}

void TActionButton::setAction(QAction* action) {
    FAction = action;
    // The caption is copied once, at binding; unbinding with null keeps the old one.
    if (action != nullptr) setText(action->text());
}

}  // namespace Quendo::Controls
