/*
 * Supplies the callbacks a rotating logger needs and keeps the path of each file handed out, so
 * that a test can read the files back with readAll. FFiles is both the record and the source of
 * the next number, and the strategies write to it through the fixture, which must therefore
 * outlive the logger.
 */
#pragma once
// The rotating file logger's fixture: numbered new files in a temporary folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/RotatingFileLogger.h"
#include "platform/FileHandle.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::System::Logging::Common;
using namespace Quendo::System::Logging::RotatingFileLogger;
using namespace std::chrono_literals;
using Quendo::Platform::TFileHandle;
using Quendo::Testing::TTempDir;
using std::chrono::local_days;
using std::chrono::year;

using TLogger = TRotatingFileLogger<TLogItem>;

const std::string BOM = "\xEF\xBB\xBF";

inline TDateTime at(local_days day, std::chrono::milliseconds time = 0ms) {
    return dateTimeFromLocalTime(day + time);
}
inline TDateTime at(std::chrono::year_month_day day, std::chrono::milliseconds time = 0ms) {
    return at(local_days{day}, time);
}

// --- the logger ---------------------------------------------------------------------

inline std::string readAll(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Hands out new files log1.log, log2.log, ... in a temporary folder.
class RotatingFileLoggerTest : public ::testing::Test {
protected:
    TNextLogFileStrategy<TLogItem> numberedFiles() {
        return [this](const TLogItem&) {
            // The path is recorded only afterwards, so an empty list gives log1.log.
            const std::string path = FDir / ("log" + std::to_string(FFiles.size() + 1) + ".log");
            TFileHandle handle;
            std::uint32_t error = 0;
            // EXPECT is needed here, since ASSERT returns without a value and would not compile in
            // this lambda.
            EXPECT_TRUE(Quendo::Platform::createNewFile(path, handle, error));
            FFiles.push_back(path);
            return handle;
        };
    }

    static TLogEntryFormatStrategy<TLogItem> messageOnly() {
        return [](const TLogItem& item) { return item.getMsg(); };
    }

    static TLogItem item(const std::string& msg, TDateTime timestamp = 45000.5) {
        return TLogItem(msg, 1, timestamp, LOG_LEVEL_ERROR);
    }

    TTempDir FDir;
    std::vector<std::string> FFiles;
};

}  // namespace
