/*
 * Holds what every page shares and finds its focus targets by walking the widget tree, so controls
 * count as soon as they have the page as ancestor. getFirstFocus filters the list that
 * getTabControls collects.
 */
#include "app/FrameBase.h"

#include <algorithm>

#include "app/controls/AIconLinkLabel.h"
#include "framework/logging/NullLogger.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Base {

namespace {
constexpr int DESIGN_SHIFT = 20;
}

TFrameBase::TFrameBase(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                       TLoggerRef logger)
    : QWidget(nullptr),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))),
      FModel(std::move(model)),
      FInfoContainer(std::move(infoContainer)) {}

void TFrameBase::updateFrame() {
    if (FOnChange) FOnChange(this);
}

std::vector<QWidget*> TFrameBase::getTabControls() const {
    std::vector<QWidget*> controls;
    for (QWidget* child : findChildren<QWidget*>()) {
        // A control with a focus proxy hands its focus to another widget, so it is left out.
        if ((child->focusPolicy() & Qt::TabFocus) != 0 && child->focusProxy() == nullptr) {
            controls.push_back(child);
        }
    }
    return controls;
}

QWidget* TFrameBase::getFirstFocus() const {
    for (QWidget* control : getTabControls()) {
        // A page starts at what it asks of the user, not at a link to a web page.
        if (qobject_cast<Quendo::Controls::TAIconLinkLabel*>(control) != nullptr) continue;
        // Visibility is asked relative to the page: isVisible would be false for every control
        // while the page itself is still hidden.
        if (control->isVisibleTo(this) && control->isEnabled()) return control;
    }
    return nullptr;
}

void TFrameBase::shiftDesignedControls() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child at y 70 lands at 50, one at y 12 at 0. A second call would shift again.
        child->move(child->x(), std::max(0, child->y() - DESIGN_SHIFT));
    }
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Base
