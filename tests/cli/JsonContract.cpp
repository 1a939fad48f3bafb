/*
 * Judges a document with a Python validator run as a child process: the text goes into an
 * in-memory file that the child opens by descriptor number, and exit code 0 without any output
 * means no violations.
 */
#include "tests/cli/JsonContract.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/cli/ProgramRunner.h"

namespace Quendo::Testing {

bool asksForJson(const std::vector<std::string>& args) {
    const auto options = std::find(args.begin(), args.end(), "--");
    // Without a "--" options is end() and all arguments are searched; for {"--", "--json"} the
    // range is empty, hence false.
    return std::find(args.begin(), options, "--json") != options;
}

std::string schemaViolations(const std::string& document) {
    // Handed over in memory, as the validator's /dev/fd/N: a test may have pointed
    // TMPDIR somewhere unusable for the program it runs.
    const int fd = ::memfd_create("kuvo-json-output", 0);
    if (fd < 0) return "memfd_create failed\n";
    bool written = true;
    // A write may take only part of the text, so the next one goes on at done.
    for (std::size_t done = 0; written && done < document.size();) {
        const ssize_t n = ::write(fd, document.data() + done, document.size() - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // Flags 0 keep the descriptor open across exec, and on Linux opening /dev/fd/N starts at
    // offset 0, so no rewind is needed.
    const auto result =
        written ? runProgram(
                      KUVO_PYTHON3,
                      {KUVO_JSON_VALIDATOR, KUVO_JSON_SCHEMA, "/dev/fd/" + std::to_string(fd)}, "/")
                : TProgramResult{};
    ::close(fd);
    if (!written) return "the document could not be handed to the validator\n";
    if (result.exitCode == 0 && result.out.empty() && result.err.empty()) return "";
    return result.out + result.err + "(exit code " + std::to_string(result.exitCode) + ")\n";
}

bool checksTheSchema() {
    return true;
}

void expectMatchesSchema(const std::string& document) {
    const std::string violations = schemaViolations(document);
    EXPECT_EQ(violations, "") << "the --json output does not match " KUVO_JSON_SCHEMA
                              << "\nThe output:\n"
                              << document;
}

}  // namespace Quendo::Testing
