#pragma once
// A copy of kuvo-online-check in a folder of its own, with a logger configuration
// beside it when asked, run with the temporary folder's variable and XDG_STATE_HOME
// set to folders of the test: the end-to-end tests of the program's logs.

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/ProgramRunner.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {

inline std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TLoggedProgram {
public:
    TLoggedProgram() {
        std::filesystem::create_directories(FFolder / "bin");
        std::filesystem::create_directories(temporaryFolder());
        std::filesystem::copy_file(KUVO_CLI_PROGRAM, program());
    }

    // Named as the built program ("kuvo-online-check.exe" on Windows).
    std::string program() const {
        return FFolder / ("bin/" + std::filesystem::path(KUVO_CLI_PROGRAM).filename().string());
    }
    std::filesystem::path folder() const { return FFolder.path(); }
    std::filesystem::path temporaryFolder() const { return FFolder / "tmp"; }
    std::filesystem::path stateFolder() const { return FFolder / "state"; }
    std::filesystem::path configurationFile() const {
        return FFolder / "bin/kuvo-online-check.logger.cfg.json";
    }
    // Where placeConfiguration's files go.
    std::filesystem::path logFolder() const { return temporaryFolder() / "kuvo-online-check"; }

    // The example configuration; moved: its log folder placed in the temporary
    // folder, so that a test run as root does not log into the system's folder.
    void placeConfiguration(bool moved = true) const {
        std::string text = contentOf(KUVO_LOGGER_CONFIG_EXAMPLE);
        const std::string marker = "<LOGS>";
        if (moved) text.replace(text.find(marker), marker.size(), "<TEMP>");
        std::ofstream(configurationFile(), std::ios::binary) << text;
    }
    // A configuration whose one appender writes the file filePath.
    void placeFileConfiguration(const std::string& filePath) const;

    // The one log file in logFolder(); empty when there is none or several.
    std::filesystem::path logFile() const {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(logFolder(), error)) {
            files.push_back(entry.path());
        }
        return files.size() == 1 ? files.front() : std::filesystem::path();
    }

    TProgramResult run(const std::vector<std::string>& args, const TRunOptions& options = {},
                       const std::string& tmpdir = {}) const {
        const auto environment = environmentFor(tmpdir);
        return runProgram(program(), args, "/", options);
    }
    // The temporary folder's variable (TMPDIR, TMP on Windows) and XDG_STATE_HOME set
    // for a program started while the result lives.
    std::vector<std::unique_ptr<TScopedEnvironment>> environmentFor(
        const std::string& tmpdir = {}) const {
        std::vector<std::unique_ptr<TScopedEnvironment>> environment;
        environment.push_back(std::make_unique<TScopedEnvironment>(
            TEMPORARY_FOLDER_VARIABLE, tmpdir.empty() ? temporaryFolder().string() : tmpdir));
        environment.push_back(
            std::make_unique<TScopedEnvironment>("XDG_STATE_HOME", stateFolder().string()));
        return environment;
    }

private:
    TTempDir FFolder;
};

inline void TLoggedProgram::placeFileConfiguration(const std::string& filePath) const {
    const std::string root = "Quendo.Common.Logging.Configuration.TLoggerConfiguration";
    std::ofstream(configurationFile(), std::ios::binary)
        << "{\"" << root << "\": {\"SerialVersionUID\": 76211810,"
        << "\"ContextConfigurations\": [{\"" << root << ".ContextConfigurations.0\": {"
        << "\"SerialVersionUID\": 12713206, \"Context\": \"KuvoOnlineCheck\","
        << "\"LogLevel\": \"LOG_LEVEL_DEBUG\", \"Appenders\": [\"Datei\"]}}],"
        << "\"AppenderConfigurations\": [{\"" << root << ".AppenderConfigurations.0\": {"
        << "\"SerialVersionUID\": 548339, \"Name\": \"Datei\","
        << "\"AppenderType\": \"LOGGER_APPENDER_TYPE_FILE\", \"" << root
        << ".AppenderConfigurations.0.FileAppenderConfig\": {\"SerialVersionUID\": 61789009,"
        << "\"FilePath\": " << nlohmann::json(filePath).dump()
        << ", \"LogRotation\": \"LOG_ROTATION_NONE\"}}}]}}";
}

}  // namespace Quendo::Testing
