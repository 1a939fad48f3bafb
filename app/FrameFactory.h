#pragma once
// Makes the page that the model names as the next one. The window never names a
// page class; it asks the factory.
//
// GUI thread only.

#include <memory>

#include "app/Common.h"
#include "app/FrameBase.h"
#include "calculation/InfoContainer.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Factory {

using Base::TFrameBase;
using Common::IModel;
using Common::TLoggerRef;
using InfoContainer::IInfoContainer;

class IFrameFactory {
public:
    virtual ~IFrameFactory() = default;
    // A new page, owned by the caller, without parent; null when it could not be
    // made (the cause is logged).
    virtual TFrameBase* nextFrame() = 0;
};

class TFrameFactory final : public IFrameFactory {
public:
    // Without a logger (an empty pointer), messages go to a null logger.
    TFrameFactory(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                  TLoggerRef logger);

    // A page of the class for the model's next page. An exception while making it
    // is logged (catching, then its text at error level) and answered with null.
    TFrameBase* nextFrame() override;

private:
    TFrameBase* createFrame() const;

    const std::shared_ptr<IModel> FModel;
    const std::shared_ptr<IInfoContainer> FInfoContainer;
    const TLoggerRef FLogger;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Factory
