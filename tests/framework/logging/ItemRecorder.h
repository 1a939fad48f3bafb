#pragma once
// An output logger for tests of the logging pipeline: keeps every item it receives
// (with the context when the item is a context item), and counts flushes and
// finalisations. Applies the level filter like every output. Thread-safe.

#include <mutex>
#include <string>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/ContextLogger.h"
#include "framework/logging/LoggerBase.h"

namespace Quendo::Testing {

class TItemRecorder final : public Quendo::System::Logging::Logging::TLoggerBase<
                                Quendo::System::Logging::Common::TLogItem> {
public:
    using TLogItem = Quendo::System::Logging::Common::TLogItem;
    using eLOG_LEVEL = Quendo::System::Logging::Common::eLOG_LEVEL;

    struct TEntry {
        std::string context;  // empty for items that are no context items
        eLOG_LEVEL level;
        std::string msg;
        std::uint32_t threadID;
    };

    std::vector<TEntry> entries() const {
        std::lock_guard lock(FLock);
        return FEntries;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : entries()) result.push_back(entry.msg);
        return result;
    }
    int flushes() const {
        std::lock_guard lock(FLock);
        return FFlushes;
    }
    int finalizations() const {
        std::lock_guard lock(FLock);
        return FFinalizations;
    }

    void flush() override {
        std::lock_guard lock(FLock);
        ++FFlushes;
    }

protected:
    void handleItem(const TLogItem& item) override {
        if (!Quendo::System::Logging::Common::passesLevelFilter(item.getLevel(), getLevel()))
            return;
        const auto* contextItem =
            dynamic_cast<const Quendo::Common::Logging::ContextLogger::TContextLogItem*>(&item);
        std::lock_guard lock(FLock);
        FEntries.push_back({contextItem != nullptr ? contextItem->getContext() : std::string(),
                            item.getLevel(), item.getMsg(), item.getThreadID()});
    }
    void handleFinalize() override {
        std::lock_guard lock(FLock);
        ++FFinalizations;
    }

private:
    mutable std::mutex FLock;
    std::vector<TEntry> FEntries;
    int FFlushes = 0;
    int FFinalizations = 0;
};

}  // namespace Quendo::Testing
