#pragma once
// The JSON words kuvo-online-check uses for the rules and their kinds, shared by
// the result's details and the explanations of --why, and the documents' version.
// Stateless.

#include <nlohmann/json.hpp>

#include "calculation/CalculationDetails.h"

namespace Quendo::KuvoOnlineCheck::CLI::ReportJson {

// The member "schemaVersion" of every --json document: the version of
// kuvo-online-check.schema.json that describes it. Raised with the schema on every
// change of a member.
inline constexpr int SCHEMA_VERSION = 1;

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

}  // namespace Quendo::KuvoOnlineCheck::CLI::ReportJson
