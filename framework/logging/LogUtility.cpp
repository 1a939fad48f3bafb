#include "framework/logging/LogUtility.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "framework/logging/LogEntryFormat.h"
#include "framework/logging/OutputProblems.h"
#include "framework/threading/Mutex.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace Quendo::Common::Logging::Utility {
namespace {

using Quendo::System::Lang::Functional::Monads::TOptional;

struct TRandomSource {
    Quendo::System::Lang::Synchronization::TMutex mutex;
    std::mt19937 generator QUENDO_GUARDED_BY(mutex){static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count())};
};

std::uint16_t nextRandom() {
    // Built on the first call; the language makes that initialisation happen once even when
    // threads arrive together. The lock below then covers each draw, because drawing changes the
    // generator's state.
    static TRandomSource source;
    const Quendo::System::Lang::Synchronization::TMutexGuard hold(source.mutex);
    return static_cast<std::uint16_t>(source.generator() & 0xFFFF);
}

std::string dateText(TDateTime timestamp) {
    // The placeholder has the same length and shape as a real date, so names keep their layout.
    if (!Quendo::System::Logging::LogEntryFormat::isFourDigitYearDate(timestamp)) {
        return "00-00-0000";
    }
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(
        Quendo::System::Logging::Common::localTimeFromDateTime(timestamp))};
    char text[16];
    // Day first with leading zeros: 14 May 2024 gives "14-05-2024", 10 characters plus the
    // terminator.
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned(date.day()), unsigned(date.month()),
                  int(date.year()));
    return text;
}

}  // namespace

std::string TLogUtility::getLogFileName(std::uint32_t processId, const std::string& computerName,
                                        TDateTime timestamp, const std::string& contextPart,
                                        std::uint16_t random) {
    char hex[8];
    // The low byte is printed first: 0x1A2B gives "2B1A". Two digits per byte keep the part at
    // four characters, so 5 gives "0500".
    std::snprintf(hex, sizeof hex, "%02X%02X", unsigned(random & 0xFF), unsigned(random >> 8));
    return "[" + computerName + "][" + std::to_string(processId) + "][" + dateText(timestamp) +
           "]" + contextPart + "[" + hex + "].log";
}

IOptional<TUniqueLogFile> TLogUtility::getUniqueLogFile(const std::string& folder,
                                                        std::uint32_t processId,
                                                        const std::string& computerName,
                                                        bool /*overlapped*/, TDateTime timestamp,
                                                        const std::string& contextPart) {
    std::uint32_t error = 0;
    if (folder.empty() || !Quendo::Platform::createFolders(folder, error)) return {};
    if (!Quendo::Platform::isOwnFolder(folder, error)) {
        using Quendo::System::Logging::OutputProblems::eOutputProblem;
        Quendo::System::Logging::OutputProblems::reportOutputProblem(eOutputProblem::FOLDER_REFUSED,
                                                                     folder, error);
        return {};
    }
    const std::string prefix = Quendo::Platform::withTrailingDelimiter(folder);
    for (std::uint32_t attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        TUniqueLogFile file;
        file.path =
            prefix + getLogFileName(processId, computerName, timestamp, contextPart, nextRandom());
        if (Quendo::Platform::createNewFile(file.path, file.handle, error)) {
            return TOptional<TUniqueLogFile>::from(std::move(file));
        }
        if (error != Quendo::Platform::ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

}  // namespace Quendo::Common::Logging::Utility
