/*
 * Filters log items by level, builds the text of an entry without the lock, then writes and
 * flushes it in one piece under the lock.
 */
#include "cli/DiagnosticsLogger.h"

#include <string>
#include <string_view>

namespace Quendo::KuvoOnlineCheck::CLI::DiagnosticsLogger {

TDiagnosticsLogger::TDiagnosticsLogger(std::ostream& out,
                                       Quendo::System::Logging::Common::eLOG_LEVEL level)
    : FOut(out) {
    setLevel(level);
}

void TDiagnosticsLogger::flush() {
    Quendo::System::Lang::Synchronization::TMutexGuard lock(FLock);
    FOut.flush();
}

void TDiagnosticsLogger::handleItem(const TLogItem& item) {
    if (!Quendo::System::Logging::Common::passesLevelFilter(item.getLevel(), getLevel())) return;
    std::string text;
    const std::string_view msg = item.getMsg();
    text.reserve(msg.size() + 1);
    for (std::size_t i = 0; i < msg.size(); ++i) {
        // Drops a CR only directly before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (msg[i] == '\r' && i + 1 < msg.size() && msg[i + 1] == '\n') continue;
        text += msg[i];
    }
    text += '\n';
    // Taken only now, so threads wait for the output alone.
    Quendo::System::Lang::Synchronization::TMutexGuard lock(FLock);
    FOut << text;
    FOut.flush();
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::DiagnosticsLogger
