/*
 * Turns a rule's exclusion cause and pattern type into fixed JSON words, and writes its pattern
 * and scope into an object that the caller already holds.
 */
#include "cli/ReportJson.h"

namespace Quendo::KuvoOnlineCheck::CLI::ReportJson {

const char* kindOf(eExclusionCause cause) {
    switch (cause) {
        case eExclusionCause::EXCLUDED_FOLDER:
            return "folderList";
        case eExclusionCause::LINK:
            return "link";
        // Causes without a case of their own read "rule", so a newly added cause does too until it
        // gets one.
        default:
            return "rule";
    }
}

const char* patternTypeOf(eFilterPatternType type) {
    switch (type) {
        case eFilterPatternType::FPAT_START_WITH:
            return "START_WITH";
        case eFilterPatternType::FPAT_END_WITH:
            return "END_WITH";
        case eFilterPatternType::FPAT_CONTAIN:
            return "CONTAIN";
        case eFilterPatternType::FPAT_CUSTOM:
            break;
    }
    return "CUSTOM";
}

void addRuleKind(nlohmann::ordered_json& json, eFilterPatternType type, bool applyToDir,
                 bool applyToFile) {
    json["patternType"] = patternTypeOf(type);
    // Starting from an array keeps the member a list, even [] when neither flag is set.
    auto appliesTo = nlohmann::ordered_json::array();
    if (applyToFile) appliesTo.push_back("files");
    if (applyToDir) appliesTo.push_back("folders");
    json["appliesTo"] = std::move(appliesTo);
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::ReportJson
