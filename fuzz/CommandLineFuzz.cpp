// The headless tool's command line: the input is its arguments separated by NUL.
// Parsing never raises; an accepted command line names as operands only arguments
// as they were given, in their order.

#include <algorithm>

#include "cli/CommandLine.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Quendo::KuvoOnlineCheck::CLI::CommandLine;
    const auto args = Quendo::Fuzzing::splitAt(Quendo::Fuzzing::asText(data, size), '\0');
    const TParseResult result = parseCommandLine(args);
    if (!result.isValid()) {
        FUZZ_CHECK(result.error.find('\n') == std::string::npos);
        return 0;
    }
    std::vector<std::string> operands;
    if (result.commandLine.quendoDir) operands.push_back(*result.commandLine.quendoDir);
    operands.insert(operands.end(), result.commandLine.sources.begin(),
                    result.commandLine.sources.end());
    FUZZ_CHECK(operands.empty() || result.commandLine.quendoDir);
    // The operands are a subsequence of the arguments.
    auto next = args.begin();
    for (const std::string& operand : operands) {
        next = std::find(next, args.end(), operand);
        FUZZ_CHECK(next != args.end());
        ++next;
    }
    return 0;
}
