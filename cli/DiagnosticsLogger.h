#pragma once
// The logger behind --diagnostics: writes the message of every item at or above its
// level to a text stream (standard error), one entry after the other, with the
// log's CR LF line ends written as plain line breaks.
//
// Thread safety: items may come from several threads (the calculation's task and
// the main thread); each entry is written whole under a lock. Nothing else may
// write to the stream while the logger is in use.

#include <ostream>

#include "framework/logging/Common.h"
#include "framework/logging/LoggerBase.h"
#include "framework/threading/Mutex.h"

namespace Quendo::KuvoOnlineCheck::CLI::DiagnosticsLogger {

using Quendo::System::Logging::Common::TLogItem;

class TDiagnosticsLogger final : public Quendo::System::Logging::Logging::TLoggerBase<TLogItem> {
public:
    TDiagnosticsLogger(std::ostream& out, Quendo::System::Logging::Common::eLOG_LEVEL level);

    void flush() override;

protected:
    void handleItem(const TLogItem& item) override;
    void handleFinalize() override {}

private:
    Quendo::System::Lang::Synchronization::TMutex FLock;
    std::ostream& FOut QUENDO_GUARDED_BY(FLock);
};

}  // namespace Quendo::KuvoOnlineCheck::CLI::DiagnosticsLogger
