/*
 * Parses the document in-process with nlohmann::json and starts no validator, so syntax alone
 * decides whether expectMatchesSchema adds a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/JsonContract.h"

namespace Quendo::Testing {

bool asksForJson(const std::vector<std::string>& args) {
    const auto options = std::find(args.begin(), args.end(), "--");
    return std::find(args.begin(), options, "--json") != options;
}

std::string schemaViolations(const std::string& document) {
    // accept answers false on a syntax error instead of throwing, which leaves the reporting to
    // the caller.
    return nlohmann::json::accept(document) ? "" : "the document is no JSON\n";
}

bool checksTheSchema() {
    return false;
}

void expectMatchesSchema(const std::string& document) {
    EXPECT_EQ(schemaViolations(document), "") << "The output:\n" << document;
}

}  // namespace Quendo::Testing
