#pragma once
// The command line of kuvo-online-check:
//   kuvo-online-check [--filter FILE] [--json] [--quiet] [--diagnostics] [--brief]
//                     [--measure-excluded] [--threads N] [--why PATH ...]
//                     [QUENDO_DIR [SOURCE ...]]
//   kuvo-online-check --url [KEY] [--json]
//   kuvo-online-check --help | --version
// Options and operands may be mixed; "--" ends the options, so operands may begin
// with "-". A single "-" is an operand. "--filter" takes the next argument or the
// text after "--filter="; given twice, the later one holds. "--url" takes the next
// argument unless it begins with "-", or the text after "--url="; it goes with no
// operand and may be given once (a second one is refused, not silently taken). "--why" takes the
// next argument or the text after "--why="; it may be given any number of times.
// "--threads" takes the next argument or the text after "--threads=", a whole number
// from 1 to MAX_THREADS; given twice, the later one holds.
//
// Texts are German, as every user text of the program. Stateless.

#include <optional>
#include <string>
#include <vector>

namespace Quendo::KuvoOnlineCheck::CLI::CommandLine {

inline constexpr const char* PROGRAM_NAME = "kuvo-online-check";
inline constexpr unsigned MAX_THREADS = 64;

struct TCommandLine {
    std::optional<std::string> filterFile;
    bool json = false;
    bool quiet = false;
    // The calculation's log entries on standard error (implies no progress display).
    bool diagnostics = false;
    // Only the result lines, without the details that follow them.
    bool brief = false;
    // Also measure the folders the calculation does not enter.
    bool measureExcluded = false;
    // Threads that read the folders; empty: one per core, at most 16.
    std::optional<unsigned> threads;
    // --why: the paths to explain instead of calculating, as given.
    std::vector<std::string> why;
    bool help = false;
    bool version = false;
    // --url: the key whose address is asked for; empty for the list of keys.
    std::optional<std::string> url;
    // The operands exactly as given.
    std::optional<std::string> quendoDir;
    std::vector<std::string> sources;
};

struct TParseResult {
    TCommandLine commandLine;
    // Why the command line is refused (one line, without the program name); empty
    // when it is accepted.
    std::string error;

    bool isValid() const { return error.empty(); }
};

// Reads the arguments after the program name. Without operands quendoDir stays
// empty: the installation information names the folder then.
TParseResult parseCommandLine(const std::vector<std::string>& args);

// The synopsis: every form of the command line with every option, ending with a
// line break.
std::string usageText();
// The full help text for --help.
std::string helpText();

}  // namespace Quendo::KuvoOnlineCheck::CLI::CommandLine
