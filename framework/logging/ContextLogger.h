#pragma once
// The logger that routes every item to the output logger of the item's context.
//
// Named loggers (TContextLoggerProxy) wrap their items in a TContextLogItem that
// carries the context name; the context logger unwraps them and passes the original
// item to the context's output logger, which it builds with its factory when the
// context's first item arrives and keeps for the rest of its life. Items that are
// not wrapped carry no context and are dropped.
//
// Errors: an exception of the factory reaches the caller and adds nothing, so the
// context's next item tries again. A factory that answers no logger gives the
// context a null logger. TContextLogItem's constructor refuses a missing
// wrapped item with EArgumentException "dependency is not assigned".
//
// Thread safety: lookups of existing output loggers take no lock (copy-on-write
// map); building one is serialised by FMutex with a second lookup under it. The
// output loggers themselves are called from whichever thread calls the context
// logger; the pipeline calls it from one thread at a time.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/lang/Exceptions.h"
#include "framework/logging/Common.h"
#include "framework/logging/LoggerBase.h"
#include "framework/logging/Logging.h"
#include "framework/logging/NullLogger.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/Hashmap.h"

namespace Quendo::Common::Logging::ContextLogger {

using Quendo::System::Logging::Common::passesLevelFilter;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::System::Logging::Logging::TLoggerBase;

// Builds the output logger of a context name.
template <typename TItem>
using TAnonContextLoggerFactory =
    std::function<std::shared_ptr<ILogger<TItem>>(const std::string&)>;

// A log item with the name of the context it was logged in. Its own four values are
// the wrapped item's; the message text is shared, not copied.
class TContextLogItem final : public TLogItem {
public:
    // Wraps item without owning it: item must outlive the wrapper.
    TContextLogItem(std::string context, const TLogItem* wrappedLogItem)
        : TLogItem(
              requireItem(wrappedLogItem).getSharedMsg(), requireItem(wrappedLogItem).getThreadID(),
              requireItem(wrappedLogItem).getTimestamp(), requireItem(wrappedLogItem).getLevel()),
          FContext(std::move(context)),
          FWrappedLogItem(wrappedLogItem) {}

    // A new item in the context "Root", owned by the wrapper.
    TContextLogItem(std::string msg, std::uint32_t threadID,
                    System::Logging::Common::TDateTime timestamp,
                    System::Logging::Common::eLOG_LEVEL level)
        : TContextLogItem(TOwning{}, "Root",
                          std::make_unique<TLogItem>(std::move(msg), threadID, timestamp, level)) {}

    // The same context around a clone of the wrapped item, which the copy owns.
    [[nodiscard]] std::unique_ptr<TLogItem> clone() const override {
        return std::unique_ptr<TLogItem>(
            new TContextLogItem(TOwning{}, FContext, FWrappedLogItem->clone()));
    }

    const std::string& getContext() const noexcept { return FContext; }
    const TLogItem& getWrappedLogItem() const noexcept { return *FWrappedLogItem; }

private:
    struct TOwning {};
    TContextLogItem(TOwning, std::string context, std::unique_ptr<TLogItem> owned)
        : TContextLogItem(std::move(context), owned.get()) {
        FOwnedLogItem = std::move(owned);
    }

    static const TLogItem& requireItem(const TLogItem* item) {
        if (item == nullptr) throw System::EArgumentException("dependency is not assigned");
        return *item;
    }

    std::unique_ptr<TLogItem> FOwnedLogItem;  // set when the wrapper owns the wrapped item
    std::string FContext;
    const TLogItem* FWrappedLogItem;
};

template <typename TItem>
class TContextLogger final : public TLoggerBase<TItem> {
public:
    using ILogger<TItem>::throwing;

    // A null factory raises EArgumentNilException "factory is nil".
    explicit TContextLogger(TAnonContextLoggerFactory<TItem> factory)
        : FFactory(requireFactory(std::move(factory))) {}

    void flush() override {
        for (const auto& logger : FLoggers.valuesToArray()) logger->flush();
    }

protected:
    void handleItem(const TItem& item) override {
        if (!passesLevelFilter(item.getLevel(), this->getLevel())) return;
        const auto* contextItem = dynamic_cast<const TContextLogItem*>(&item);
        if (contextItem == nullptr) return;
        getOutputLogger(contextItem->getContext())->log(contextItem->getWrappedLogItem());
    }

    void handleFinalize() override {
        for (const auto& logger : FLoggers.valuesToArray()) logger->finalize();
    }

private:
    using TLoggerReference = std::shared_ptr<ILogger<TItem>>;

    static TAnonContextLoggerFactory<TItem> requireFactory(
        TAnonContextLoggerFactory<TItem> factory) {
        if (!factory) throw System::EArgumentNilException("factory is nil");
        return factory;
    }

    TLoggerReference getOutputLogger(const std::string& context) {
        TLoggerReference logger;
        if (FLoggers.tryGet(context, logger)) return logger;
        namespace CSAdapter = System::Lang::Synchronization::SRWLock::CSAdapter;
        CSAdapter::TSRWLockGuard creation(FMutex);
        if (FLoggers.tryGet(context, logger)) return logger;
        logger = FFactory(context);
        if (!logger) logger = std::make_shared<System::Logging::NullLogger::TNullLogger<TItem>>();
        FLoggers.add(context, logger);
        return logger;
    }

    System::Threading::COW::Hashmap::TCOWHashmap<std::string, TLoggerReference> FLoggers;
    const TAnonContextLoggerFactory<TItem> FFactory;
    System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter FMutex;
};

}  // namespace Quendo::Common::Logging::ContextLogger
