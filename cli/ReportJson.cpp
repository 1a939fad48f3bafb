/*
 * Builds the JSON members for exclusion rules and names, and prints the finished document. Names
 * arrive as raw bytes: jsonText yields their readable text, and addName and addNames put the
 * Base64 of the exact bytes beside it when that text had to be altered. No state is kept; callers
 * fill one ordered_json, whose members come out in the order they were added, and pass it to
 * dumpJson last.
 */
#include "cli/ReportJson.h"

#include "framework/lang/Utf8.h"
#include "framework/security/Base64.h"

namespace Quendo::KuvoOnlineCheck::CLI::ReportJson {

// A cause without a case of its own counts as "rule", and the result's details add patternType and
// appliesTo for exactly that word.
const char* kindOf(eExclusionCause cause) {
    switch (cause) {
        case eExclusionCause::EXCLUDED_FOLDER:
            return "folderList";
        case eExclusionCause::LINK:
            return "link";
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
    // Made an array up front, so that a rule with neither flag gives [] and not null.
    auto appliesTo = nlohmann::ordered_json::array();
    if (applyToFile) appliesTo.push_back("files");
    if (applyToDir) appliesTo.push_back("folders");
    json["appliesTo"] = std::move(appliesTo);
}

namespace {

std::string base64(const std::string& bytes) {
    return Quendo::System::Utils::Base64::TBase64Encoding().encode(
        Quendo::System::Utils::Base64::TBytes(bytes.begin(), bytes.end()));
}

}  // namespace

std::string jsonText(const std::string& name) {
    const std::size_t invalid = Quendo::System::Utf8::findInvalidUtf8(name);
    if (invalid == std::string::npos) return name;
    std::string text = name.substr(0, invalid);
    for (std::size_t i = invalid; i < name.size();) {
        const auto decoded = Quendo::System::Utf8::decodeUtf8(name, i);
        // Length 0 means that nothing can be decoded at i. Stepping a single byte keeps the loop
        // moving and resumes at the next character: "a\xFF\xFEb" becomes a, two U+FFFD, b.
        if (decoded.length == 0) {
            Quendo::System::Utf8::appendUtf8(text, 0xFFFD);
            ++i;
        } else {
            text.append(name, i, decoded.length);
            i += decoded.length;
        }
    }
    return text;
}

void addName(nlohmann::ordered_json& json, const std::string& key, const std::string& name) {
    json[key] = jsonText(name);
    if (!Quendo::System::Utf8::isValidUtf8(name)) json[key + "Bytes"] = base64(name);
}

void addNames(nlohmann::ordered_json& json, const std::string& key,
              const std::vector<std::string>& names) {
    auto texts = nlohmann::ordered_json::array();
    auto bytes = nlohmann::ordered_json::array();
    bool anyInvalid = false;
    for (const std::string& name : names) {
        texts.push_back(jsonText(name));
        const bool valid = Quendo::System::Utf8::isValidUtf8(name);
        // null keeps both lists in step, so index i stands for the same name: {"a", "\xFF"} gives
        // [null, "/w=="].
        bytes.push_back(valid ? nlohmann::ordered_json(nullptr)
                              : nlohmann::ordered_json(base64(name)));
        anyInvalid = anyInvalid || !valid;
    }
    json[key] = std::move(texts);
    if (anyInvalid) json[key + "Bytes"] = std::move(bytes);
}

// The false turns off ASCII escaping, so umlauts are written as they are.
std::string dumpJson(const nlohmann::ordered_json& json) {
    // Every name went through jsonText; replace guards the texts of documents.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::ReportJson
