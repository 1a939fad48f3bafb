#pragma once
// Where the program's logger configuration file is looked for, how the first one
// found is read, and how the path values in it are resolved.
//
// Candidate files, in order, for the program file M (folder D, name N without its
// extension, S = N without version suffixes "-a_b_c_d" of one to five digits each):
// D N ".logger.debug.cfg.json", D S ".logger.debug.cfg.json", D N ".logger.cfg.json",
// D S ".logger.cfg.json", D "application.logger.debug.cfg.json",
// D "application.logger.cfg.json", then the last two in the application base folder
// when it is known. The first candidate that exists as a regular file (links
// followed; a pipe or a device is no candidate) is read and the search stops there,
// whether or not it holds a valid configuration. A file larger than
// Platform::MAX_DOCUMENT_SIZE holds none.
//
// Path values come from a file that anyone who can write beside the program can
// place, so they are treated as plain text: nothing in them is expanded or run
// except the markers "<TEMP>" (the temporary folder) and "<LOGS>" (where the system
// keeps the user's logs, LogFolder.h).
//
// Stateless; safe from any thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/lang/Monads.h"
#include "framework/logging/Configuration.h"

namespace Quendo::Common::Logging::Configuration {

// What the search found. configuration is never null: without a file, or with a
// file that holds no valid configuration, it is a new empty configuration.
// configurationFilePath is the file read, empty when no candidate existed.
struct TFoundLoggerConfiguration {
    std::shared_ptr<TLoggerConfiguration> configuration;
    std::string configurationFilePath;
};

class TLoggerConfigurationFiles {
public:
    // Answers the application base folder with a trailing delimiter, absent when
    // unknown; may raise, which counts as unknown.
    using TApplicationBaseProvider = std::function<IOptional<std::string>()>;

    TLoggerConfigurationFiles() = delete;

    // The candidate files for the program file modulePath. An empty modulePath (the
    // program's path is unknown) leaves out the six files beside the program, and an
    // empty S the two named after it. An empty provider means no base folder.
    static std::vector<std::string> getCandidateFiles(
        const std::string& modulePath, const TApplicationBaseProvider& applicationBase);

    // Reads the first candidate that exists as a regular file
    // (TLoggerConfiguration::readFromJSON).
    static TFoundLoggerConfiguration readFirstConfiguration(
        const std::vector<std::string>& candidates);

    // The program's configuration: the candidates for modulePath with the process's
    // application base folder (ApplicationBase.h), read as readFirstConfiguration does.
    static TFoundLoggerConfiguration readConfiguration(const std::string& modulePath);

    // name with every version suffix removed; empty when the pattern cannot be applied.
    static std::string removeVersionSuffix(const std::string& name);

    // A file value: "<TEMP>" (any letter case) becomes the temporary folder, "<LOGS>"
    // the log folder; a relative result is placed in the folder of
    // configurationFilePath and lexically normalised (no "." or ".." parts). Stays
    // relative when configurationFilePath is empty. Empty when "<LOGS>" is used and
    // no log folder is known.
    static std::string resolveFilePath(const std::string& filePath,
                                       const std::string& configurationFilePath);
    // A folder value: as resolveFilePath, then with a trailing path delimiter (unless
    // empty).
    static std::string resolveFolderPath(const std::string& folderPath,
                                         const std::string& configurationFilePath);
};

}  // namespace Quendo::Common::Logging::Configuration
