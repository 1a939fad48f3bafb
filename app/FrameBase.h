#pragma once
// The base of every wizard page. A page holds the shared model, the information
// container and the program's logger; it states its wishes in the model and calls
// updateFrame, and the window (through the change notification it set) mirrors the
// model into its buttons and moves on when the page asks to be left.
//
// Page layouts are designed with their headline at top 70: once a page's controls
// exist, TDesignedFrame moves each direct child up by 20 pixels (never above 0).
//
// GUI thread only. A page may be freed by the window while it notifies a change
// (the calculation page when it is left), so updateFrame is the last thing such a
// page does.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/Common.h"
#include "calculation/InfoContainer.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Base {

using Common::IModel;
using Common::TLoggerRef;
using InfoContainer::IInfoContainer;

// A notification with its sender, as the window and the pages pass them.
using TNotifyEvent = std::function<void(QObject* sender)>;

class TFrameBase : public QWidget {
    Q_OBJECT
public:
    // Without a logger (an empty pointer), messages go to a null logger.
    TFrameBase(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
               TLoggerRef logger);

    // Called by the window each time the page becomes the current page.
    virtual void init() = 0;
    // Called by the window on "Weiter" before the next page is made.
    virtual void beforeNext() {}

    // Calls the change notification, when one is set, with this page as sender.
    void updateFrame();
    void setOnChange(TNotifyEvent onChange) { FOnChange = std::move(onChange); }
    // What the window calls when the user cancels this page; may be empty.
    const TNotifyEvent& getOnStop() const { return FOnStop; }
    const std::shared_ptr<IModel>& getModel() const { return FModel; }
    // The page's controls that Tab reaches, in the page's order (its layout's).
    std::vector<QWidget*> getTabControls() const;
    // The control that has the focus when the page is shown: the first one Tab
    // reaches other than a link; null when the page has none (the window's buttons
    // take it then).
    virtual QWidget* getFirstFocus() const;

protected:
    // Moves every direct child control up by 20 pixels, to 0 at the least.
    void shiftDesignedControls();

    const TLoggerRef FLogger;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnStop;
    const std::shared_ptr<IModel> FModel;
    const std::shared_ptr<IInfoContainer> FInfoContainer;
};

// A page whose controls come from a designed layout (a Qt Designer form): the
// layout is built, then its controls are moved into place.
template <typename TUi>
class TDesignedFrame : public TFrameBase {
protected:
    TDesignedFrame(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                   TLoggerRef logger)
        : TFrameBase(std::move(model), std::move(infoContainer), std::move(logger)) {
        FUi.setupUi(this);
        shiftDesignedControls();
    }

    TUi FUi;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Base
