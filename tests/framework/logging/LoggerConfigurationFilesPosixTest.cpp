// The configuration files where POSIX has more than regular files in a candidate's
// place, and its temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/logging/LoggerConfigurationFiles.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Common::Logging::Configuration;
using Quendo::System::Logging::Common::LOG_LEVEL_INFO;
using Quendo::Testing::TScopedEnvironment;
using Quendo::Testing::TTempDir;
using TFiles = TLoggerConfigurationFiles;

// Only regular files are candidates: a pipe in a candidate's place would block the
// start (opening it waits for a writer), a link to an endless device would fill the
// memory.
TEST(LoggerConfigurationFiles, PipesAndDevicesAreNoCandidates) {
    const TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "kuvo.logger.debug.cfg.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "kuvo.logger.cfg.json");
    const std::string r = "Quendo.Common.Logging.Configuration.TLoggerConfiguration";
    std::ofstream(dir / "application.logger.debug.cfg.json", std::ios::binary)
        << "{\"" + r + "\": {\"SerialVersionUID\": 76211810, \"ContextConfigurations\": [{\"" + r +
               ".ContextConfigurations.0\": {\"SerialVersionUID\": 12713206, \"Context\": "
               "\"Root\", \"LogLevel\": \"LOG_LEVEL_INFO\", \"Appenders\": []}}], "
               "\"AppenderConfigurations\": []}}";
    const auto found = TFiles::readFirstConfiguration(TFiles::getCandidateFiles(dir / "kuvo", {}));
    EXPECT_EQ(found.configurationFilePath, dir / "application.logger.debug.cfg.json");
    EXPECT_EQ(found.configuration->getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_INFO);
}

TEST(LoggerConfigurationFiles, TemporaryFolderFallsBackToTmp) {
    for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}}) {
        const TScopedEnvironment temporary("TMPDIR", value);
        EXPECT_EQ(TFiles::resolveFolderPath("<TEMP>/Kuvo", "/c/k.logger.cfg.json"), "/tmp/Kuvo/");
    }
}

}  // namespace
