#pragma once
// The JSON words kuvo-online-check uses for the rules and their kinds, and how it
// writes names, shared by the result's details and the explanations of --why.
// Stateless.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/CalculationDetails.h"

namespace Quendo::KuvoOnlineCheck::CLI::ReportJson {

using CalculationDetails::eExclusionCause;
using CalculationDetails::eFilterPatternType;

// "folderList", "link" or "rule" (a rule, however it left the entry out).
const char* kindOf(eExclusionCause cause);
// "START_WITH", "END_WITH", "CONTAIN" or "CUSTOM", as filter documents write them.
const char* patternTypeOf(eFilterPatternType type);
// A rule's members "patternType" and "appliesTo" (["files"], ["folders"] or both)
// added to json.
void addRuleKind(nlohmann::ordered_json& json, eFilterPatternType type, bool applyToDir,
                 bool applyToFile);

// Names (paths, file types) are JSON texts. A name that is not valid UTF-8 cannot be
// one: its text shows U+FFFD for each byte that is no UTF-8, and a member named
// after it with "Bytes" appended holds the exact bytes in standard Base64 (padded,
// RFC 4648), so that a script can find the file again:
//   "path": "/srv/caf\ufffd/", "pathBytes": "L3Nydi9jYWbpLw=="
// A valid name gets no such member.
void addName(nlohmann::ordered_json& json, const std::string& key, const std::string& name);
// A list of names under key; when one of them is not valid UTF-8, key + "Bytes" is a
// list as long, holding null for each valid name and the Base64 bytes of the others.
void addNames(nlohmann::ordered_json& json, const std::string& key,
              const std::vector<std::string>& names);
// The name as JSON text, U+FFFD for each byte that is no UTF-8.
std::string jsonText(const std::string& name);

// json as text, indented by two blanks, ending with a line break.
std::string dumpJson(const nlohmann::ordered_json& json);

}  // namespace Quendo::KuvoOnlineCheck::CLI::ReportJson
