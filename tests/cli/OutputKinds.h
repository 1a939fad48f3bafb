#pragma once
// Every kind of output kuvo-online-check writes, on the demo installation of the
// build, for the tests of output that can or cannot be written.

#include <string>
#include <vector>

namespace {

const std::string kProgram = KUVO_CLI_PROGRAM;
const std::string kDemo = KUVO_DEMO_INSTALLATION "/";

struct TOutputKind {
    const char* name;
    std::vector<std::string> args;
};

const std::vector<TOutputKind> kOutputKinds = {
    {"table", {kDemo}},
    {"json", {"--json", kDemo}},
    {"why", {"--why", kDemo + "Stand.ini", kDemo}},
    {"diagnostics", {"--diagnostics", kDemo}},
    {"url", {"--url"}},
    {"help", {"--help"}},
    {"version", {"--version"}},
};

}  // namespace
