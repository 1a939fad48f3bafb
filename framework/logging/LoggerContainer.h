#pragma once
// A logger that passes every item to each of its member loggers, in order; each
// member applies its own level filter.
//
// Errors: an exception of a member reaches the caller; the members after it do not
// see that item.
//
// Thread safety: members may be added while others log (copy-on-write list); each
// call works on the members present when it started. The members must accept the
// threads their container is called from.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/LoggerBase.h"
#include "framework/logging/Logging.h"
#include "framework/threading/ArrayList.h"

namespace Quendo::System::Logging::LoggerContainer {

using Common::eLOG_LEVEL;
using Common::ILoggerInformation;
using Logging::ILogger;
using Logging::TLoggerBase;

template <typename TItem>
class TLoggerContainer final : public TLoggerBase<TItem>, public ILoggerInformation {
public:
    using ILogger<TItem>::throwing;
    using TLoggerReference = std::shared_ptr<ILogger<TItem>>;

    TLoggerContainer() = default;
    // Null members are left out.
    explicit TLoggerContainer(const std::vector<TLoggerReference>& loggers) {
        for (const auto& logger : loggers) addLogger(logger);
    }

    // Appends logger; an empty pointer is ignored.
    void addLogger(TLoggerReference logger) {
        if (logger) FLoggers.add(std::move(logger));
    }

    void flush() override {
        for (const auto& logger : FLoggers.toArray()) logger->flush();
    }

    eLOG_LEVEL getLogLevel() const override { return this->getLevel(); }
    // The log of the first member that keeps one.
    std::string getLog() const override {
        for (const auto& logger : FLoggers.toArray()) {
            if (const auto* information = dynamic_cast<const ILoggerInformation*>(logger.get())) {
                return information->getLog();
            }
        }
        return {};
    }

protected:
    void handleItem(const TItem& item) override {
        if (!Common::passesLevelFilter(item.getLevel(), this->getLevel())) return;
        for (const auto& logger : FLoggers.toArray()) logger->log(item);
    }

    void handleFinalize() override {
        for (const auto& logger : FLoggers.toArray()) logger->finalize();
    }

private:
    Threading::COW::ArrayList::TCOWArrayList<TLoggerReference> FLoggers;
};

}  // namespace Quendo::System::Logging::LoggerContainer
