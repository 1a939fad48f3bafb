#pragma once
// The JSON contract of kuvo-online-check: every document it prints with --json
// matches cli/kuvo-online-check.schema.json. The program runner and the in-process
// command tests hand each such output to expectMatchesSchema themselves, so that a
// new test is checked without asking for it.

#include <string>
#include <vector>

namespace Quendo::Testing {

// Whether a kuvo-online-check command line asks for --json (before a "--").
bool asksForJson(const std::vector<std::string>& args);

// What is wrong with a document: empty when it matches the schema, else one line
// per member at fault, or why it is no JSON (Debian's python3-jsonschema decides).
std::string schemaViolations(const std::string& document);

// Whether schemaViolations holds documents against the schema; where its validator
// is not at hand (under wine) it only tells whether a document is JSON.
bool checksTheSchema();

// Adds a test failure with the violations, if there are any.
void expectMatchesSchema(const std::string& document);

}  // namespace Quendo::Testing
