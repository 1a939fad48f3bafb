// Reading the command line: options anywhere, "--" and "-", the filter's two
// spellings, and every refusal.

#include <gtest/gtest.h>

#include <optional>

#include "cli/CommandLine.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::CLI::CommandLine;
using TArgs = std::vector<std::string>;

// Each row pairs an argument list with the fields expected from it, and the loop at the end
// compares them. Options without a column in the table, such as --why and --threads, are checked
// between the table and that loop.
TEST(CommandLineTest, AcceptedCommandLines) {
    const struct {
        TArgs args;
        // An empty optional means that --filter was not given. Given twice, the later value holds
        // ("a", then "b" gives "b"), and the word after --filter is taken as its value even if it
        // looks like an option, as "--json" does.
        std::optional<std::string> filter;
        bool json, quiet, help, version;
        // The first operand, or no value where help or version is asked for without one. After
        // "--" even "--json" is an operand, and a lone "-" is one anywhere.
        std::optional<std::string> quendoDir;
        // The operands after the first, in the order given; an empty argument is kept, so "Q", "",
        // "A" leaves {"", "A"}.
        TArgs sources;
    } cases[] = {
        {{"Q"}, {}, false, false, false, false, "Q", {}},
        {{"--json", "Q", "A/", "b.txt"}, {}, true, false, false, false, "Q", {"A/", "b.txt"}},
        {{"Q", "--quiet", "A", "--json"}, {}, true, true, false, false, "Q", {"A"}},
        {{"--filter", "f.json", "Q"}, "f.json", false, false, false, false, "Q", {}},
        {{"--filter=f.json", "Q"}, "f.json", false, false, false, false, "Q", {}},
        {{"--filter", "a", "--filter", "b", "Q"}, "b", false, false, false, false, "Q", {}},
        {{"--filter", "--json", "Q"}, "--json", false, false, false, false, "Q", {}},
        {{"--", "--json", "-x"}, {}, false, false, false, false, "--json", {"-x"}},
        {{"-", "Q"}, {}, false, false, false, false, "-", {"Q"}},
        {{"Q", "", "A"}, {}, false, false, false, false, "Q", {"", "A"}},
        {{"--help"}, {}, false, false, true, false, {}, {}},
        {{"-h", "Q"}, {}, false, false, true, false, "Q", {}},
        {{"--version"}, {}, false, false, false, true, {}, {}},
    };
    // --diagnostics, anywhere among the operands.
    EXPECT_TRUE(parseCommandLine({"Q", "--diagnostics", "A"}).commandLine.diagnostics);
    EXPECT_EQ(parseCommandLine({"Q", "--diagnostics", "A"}).commandLine.sources, TArgs{"A"});
    EXPECT_FALSE(parseCommandLine({"Q"}).commandLine.diagnostics);
    // --brief, --measure-excluded, and --why in both spellings, repeated.
    const TCommandLine details =
        parseCommandLine({"--why", "Q/a.exe", "--brief", "Q", "--why=-b", "--measure-excluded"})
            .commandLine;
    EXPECT_TRUE(details.brief);
    EXPECT_TRUE(details.measureExcluded);
    // Values keep their order on the command line, and the joined spelling accepts one that begins
    // with a dash.
    EXPECT_EQ(details.why, (TArgs{"Q/a.exe", "-b"}));
    // "Q/a.exe" went to --why, so "Q" is the first operand.
    EXPECT_EQ(details.quendoDir, "Q");
    const TCommandLine plain = parseCommandLine({"Q"}).commandLine;
    EXPECT_FALSE(plain.brief || plain.measureExcluded || !plain.why.empty() || plain.threads);
    // --threads in both spellings; the later one holds.
    EXPECT_EQ(parseCommandLine({"--threads", "8", "Q"}).commandLine.threads, 8u);
    // Both ends of the accepted range, 1 and 64, pass here.
    EXPECT_EQ(parseCommandLine({"--threads=1", "Q", "--threads=64"}).commandLine.threads, 64u);
    // The "8" is used up as the option's value and does not become the folder.
    EXPECT_EQ(parseCommandLine({"--threads", "8", "Q"}).commandLine.quendoDir, "Q");
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        const std::string label = ::testing::PrintToString(c.args);
        // A refused row ends the whole test here, so the rows after it go unchecked.
        ASSERT_TRUE(parsed.isValid()) << label << ": " << parsed.error;
        const TCommandLine& cl = parsed.commandLine;
        EXPECT_EQ(cl.filterFile, c.filter) << label;
        EXPECT_EQ(cl.json, c.json) << label;
        EXPECT_EQ(cl.quiet, c.quiet) << label;
        EXPECT_EQ(cl.help, c.help) << label;
        EXPECT_EQ(cl.version, c.version) << label;
        EXPECT_EQ(cl.quendoDir, c.quendoDir) << label;
        EXPECT_EQ(cl.sources, c.sources) << label;
    }
}

TEST(CommandLineTest, RefusedCommandLines) {
    const struct {
        TArgs args;
        // The whole message is compared. Control characters of the argument must come back
        // escaped: newline as \n, others in octal, so byte 0x1b reads \033. An empty "--threads="
        // gets the range message with »«, while an empty --filter= or --why= counts as a missing
        // value.
        std::string error;
    } cases[] = {
        {{"Q", "--filter"}, "Die Option »--filter« erwartet eine Datei."},
        {{"--filter=", "Q"}, "Die Option »--filter« erwartet eine Datei."},
        {{"Q", "--jsn"}, "Unbekannte Option »--jsn«."},
        {{"-q", "Q"}, "Unbekannte Option »-q«."},
        {{"--a\nb\x1b[2J\x7f"}, "Unbekannte Option »--a\\nb\\033[2J\\177«."},
        {{"Q", "--why"}, "Die Option »--why« erwartet einen Pfad."},
        {{"--why", "", "Q"}, "Die Option »--why« erwartet einen Pfad."},
        {{"--why=", "Q"}, "Die Option »--why« erwartet einen Pfad."},
        {{"Q", "--threads"}, "Die Option »--threads« erwartet eine Zahl."},
        {{"--threads", "0", "Q"},
         "Die Option »--threads« erwartet eine ganze Zahl von 1 bis 64, nicht »0«."},
        {{"--threads=65", "Q"},
         "Die Option »--threads« erwartet eine ganze Zahl von 1 bis 64, nicht »65«."},
        {{"--threads=", "Q"},
         "Die Option »--threads« erwartet eine ganze Zahl von 1 bis 64, nicht »«."},
        {{"--threads", "+4", "Q"},
         "Die Option »--threads« erwartet eine ganze Zahl von 1 bis 64, nicht »+4«."},
        {{"--threads", "0008", "Q"},
         "Die Option »--threads« erwartet eine ganze Zahl von 1 bis 64, nicht »0008«."},
    };
    for (const auto& c : cases) {
        // A mismatch does not stop the loop, so one run shows every row that differs.
        EXPECT_EQ(parseCommandLine(c.args).error, c.error) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const std::string help = helpText();
    // Searching backwards from position 0 can match only at the start, so the help must begin with
    // the usage text.
    EXPECT_EQ(help.rfind(usageText(), 0), 0u);
    for (const char* option :
         {"--filter DATEI", "--json", "--quiet", "--diagnostics", "--brief", "--measure-excluded",
          "--threads N", "--why PFAD", "--help", "--version"}) {
        // The list above is kept by hand: an option missing from it is not checked.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
