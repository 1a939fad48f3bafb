/*
 * Renders path explanations that were worked out elsewhere, either as indented German lines or as
 * JSON. Both forms pair each explanation by index with the path the user typed and follow the same
 * division: the verdict decides which details apply, and folders go without size and rate. The
 * text form leaves out what does not apply, while the JSON form writes null for it. Nothing is
 * judged anew here; the verdict, the cause and the byte counts are taken as they stand in the
 * explanation.
 */
#include "cli/ExplanationReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "calculation/CalculationInfos.h"
#include "calculation/DetailsDisplayHelper.h"
#include "cli/ReportJson.h"
#include "framework/lang/DisplayText.h"
#include "platform/Locale.h"

namespace Quendo::KuvoOnlineCheck::CLI::ExplanationReport {
namespace {

using DetailsDisplayHelper::getKindText;
using DetailsDisplayHelper::getRuleText;
using DetailsDisplayHelper::getSizeText;
using Quendo::System::DisplayText::escapeName;
using Json = nlohmann::ordered_json;
using PathExplanation::eExclusionCause;
using PathExplanation::eVerdict;

// A rate as a short decimal with the user's separator: 0.62, 0.806.
std::string rateText(double rate) {
    // Four significant digits: 0.123456 becomes "0.1235", and trailing zeros are dropped, so 0.5
    // stays "0.5". The longest outcome, with sign and exponent, fits easily into 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", rate);
    std::string shown = text;
    // snprintf writes the decimal point of the C locale. If that is already a comma, no dot is
    // found and the text stays as it is; a whole number has none either.
    if (const auto dot = shown.find('.'); dot != std::string::npos) {
        shown.replace(dot, 1, Platform::decimalSeparator());
    }
    return shown;
}

std::string bytesText(std::uint64_t bytes) {
    // The size text is rounded, so the exact count stands beside it: 1000000 bytes are 976.56 KB
    // of 1024 bytes and appear as "976,6 KB (1000000 Bytes)" with a decimal comma.
    return getSizeText(static_cast<double>(bytes)) + " (" + std::to_string(bytes) + " Bytes)";
}

std::string verdictText(const TPathExplanation& e) {
    // There is no default case, so compilers that check enum switches can report a verdict added
    // later. MISSING leaves the switch for the return at the end.
    switch (e.verdict) {
        case eVerdict::COUNTED:
            return e.isFolder ? "wird durchsucht; seine Dateien werden einzeln geprüft"
                              : "wird gesichert";
        case eVerdict::EXCLUDED:
            // Links come first because their wording differs for files and folders alike; the
            // lines below then tell apart only the remaining causes.
            if (e.cause == eExclusionCause::LINK) {
                return e.isFolder ? "von der Sicherung ausgenommen; die Berechnung betritt "
                                    "Verknüpfungen und eingehängte Laufwerke nicht"
                                  : "von der Sicherung ausgenommen (Verknüpfung)";
            }
            if (!e.isFolder) return "von der Sicherung ausgenommen";
            // A folder rule covers just the files directly in the folder, and subfolders are
            // judged on their own. The other causes left at this point take the whole tree with
            // them, so the two must not share a text.
            return e.cause == eExclusionCause::FOLDER_RULE
                       ? "von der Sicherung ausgenommen: die Dateien direkt darin; "
                         "Unterordner werden einzeln geprüft"
                       : "von der Sicherung ausgenommen, mit allem darin";
        case eVerdict::NOT_REACHED:
            return "nicht erfasst: liegt hinter »" + escapeName(e.notFollowed) +
                   "«, einer Verknüpfung oder einem Laufwerk, das die Berechnung nicht betritt";
        case eVerdict::OUTSIDE:
            return "nicht erfasst: liegt in keiner Sicherungsquelle";
        case eVerdict::MISSING:
            break;
    }
    return "nicht gefunden";
}

std::string ruleLine(const TPathExplanation& e) {
    // An excluded path names what excluded it, and the pattern is added only if there is one. A
    // counted path either met no rule or was kept by one, which is described as a file rule
    // whatever cause holds.
    if (e.verdict == eVerdict::EXCLUDED) {
        std::string line = getRuleText(e.cause, e.rule) + " (" +
                           getKindText(e.cause, e.patternType, e.applyToDir, e.applyToFile) + ")";
        if (!e.pattern.empty()) {
            line += (e.cause == eExclusionCause::EXCLUDED_FOLDER ? ", Eintrag »" : ", Muster »") +
                    e.pattern + "«";
        }
        return line;
    }
    if (e.rule.empty()) return "keine";
    return "eingeschlossen durch " + e.rule + " (" +
           getKindText(eExclusionCause::FILE_RULE, e.patternType, e.applyToDir, e.applyToFile) +
           "), Muster »" + e.pattern + "«";
}

std::string explanationText(const std::string& given, const TPathExplanation& e) {
    std::string text = escapeName(given);
    // A missing path has no checked form to show, and an identical one would only repeat the first
    // line.
    if (e.verdict != eVerdict::MISSING && e.path != given) {
        text += " (geprüft als " + escapeName(e.path) + ")";
    }
    text += "\n  Ergebnis: " + verdictText(e) + "\n";
    // Source, rule and size are shown for counted and excluded paths alone; the other verdicts end
    // after the result line.
    if (e.verdict != eVerdict::COUNTED && e.verdict != eVerdict::EXCLUDED) return text;
    text += "  Quelle: " + std::string(e.inside ? "Quendo Ordner" : "weitere Sicherungsquelle") +
            " (" + escapeName(e.source) + ")\n";
    text += "  Regel: " + ruleLine(e) + "\n";
    if (e.isFolder) return text;
    text += "  Größe: " + bytesText(e.originalBytes) + "\n";
    if (e.verdict == eVerdict::COUNTED) {
        // The three numbers are rounded separately, so the product shown can differ in its last
        // digit from one worked out from the two factors shown. The estimate below comes from the
        // explanation, not from this product.
        text += "  Rate: " + rateText(e.rate) + " × " + rateText(CalculationInfos::RATE_FACTOR) +
                " = " + rateText(e.rate * CalculationInfos::RATE_FACTOR) + "\n";
        text += "  Geschätzt: " + bytesText(e.compressedBytes) + "\n";
    }
    return text;
}

const char* verdictId(eVerdict verdict) {
    // These identifiers are part of the JSON format and, unlike the German texts, are read by
    // programs; renaming one breaks its readers.
    switch (verdict) {
        case eVerdict::COUNTED:
            return "counted";
        case eVerdict::EXCLUDED:
            return "excluded";
        case eVerdict::NOT_REACHED:
            return "notReached";
        case eVerdict::OUTSIDE:
            return "outside";
        case eVerdict::MISSING:
            break;
    }
    return "missing";
}

Json nullOr(bool present, Json value) {
    // The value is built before the call whether or not it is present. Expressions handed in, such
    // as ruleJson for a path without a rule, must therefore be able to run for each verdict.
    return present ? std::move(value) : Json(nullptr);
}

Json ruleJson(const TPathExplanation& e, eExclusionCause cause) {
    // A list made up of pairs that begin with a string becomes a JSON object, not an array.
    Json rule = {{"name", getRuleText(cause, e.rule)}, {"kind", ReportJson::kindOf(cause)}};
    if (cause == eExclusionCause::FOLDER_RULE || cause == eExclusionCause::FILE_RULE) {
        ReportJson::addRuleKind(rule, e.patternType, e.applyToDir, e.applyToFile);
    }
    rule["pattern"] = nullOr(!e.pattern.empty(), e.pattern);
    return rule;
}

// The name under key when present, else null.
void addNameOrNull(Json& json, const char* key, bool present, const std::string& name) {
    if (present) {
        ReportJson::addName(json, key, name);
    } else {
        json[key] = nullptr;
    }
}

Json explanationJson(const std::string& given, const TPathExplanation& e) {
    // judged covers counted and excluded paths, counted only files that have an estimate, and kept
    // paths that an inclusion rule saved. An excluded file thus gets originalBytes but null for
    // rate and compressedBytes, and a counted folder gets null for all three.
    const bool judged = e.verdict == eVerdict::COUNTED || e.verdict == eVerdict::EXCLUDED;
    const bool counted = e.verdict == eVerdict::COUNTED && !e.isFolder;
    const bool kept = e.verdict == eVerdict::COUNTED && !e.rule.empty();
    Json json;
    // ordered_json keeps the order of insertion, so the order of these statements is the order of
    // the members in the output.
    ReportJson::addName(json, "path", given);
    addNameOrNull(json, "checkedAs", e.verdict != eVerdict::MISSING, e.path);
    json["result"] = verdictId(e.verdict);
    json["folder"] = nullOr(e.verdict != eVerdict::MISSING, e.isFolder);
    addNameOrNull(json, "source", judged, e.source);
    json["quendo"] = nullOr(judged, e.inside);
    // At most one of the two rule members is filled, as they require different verdicts; a counted
    // path that met no rule has null in both.
    json["rule"] = nullOr(e.verdict == eVerdict::EXCLUDED, ruleJson(e, e.cause));
    json["inclusionRule"] = nullOr(kept, ruleJson(e, eExclusionCause::FILE_RULE));
    addNameOrNull(json, "notFollowed", e.verdict == eVerdict::NOT_REACHED, e.notFollowed);
    json["originalBytes"] = nullOr(judged && !e.isFolder, e.originalBytes);
    json["rate"] = nullOr(counted, e.rate);
    json["rateFactor"] = nullOr(counted, CalculationInfos::RATE_FACTOR);
    json["compressedBytes"] = nullOr(counted, e.compressedBytes);
    return json;
}

}  // namespace

std::string formatExplanationsText(const std::vector<std::string>& given,
                                   const std::vector<TPathExplanation>& explanations) {
    std::string text;
    for (std::size_t i = 0; i < explanations.size(); ++i) {
        // at() throws if fewer paths than explanations are given, instead of reading past the end.
        // The added line break makes the empty line after each block.
        text += explanationText(given.at(i), explanations[i]) + "\n";
    }
    return text;
}

std::string formatExplanationsJson(const std::vector<std::string>& given,
                                   const std::vector<TPathExplanation>& explanations) {
    // Starting from an array makes an empty input come out as an empty list; a default Json would
    // be null.
    Json list = Json::array();
    for (std::size_t i = 0; i < explanations.size(); ++i) {
        list.push_back(explanationJson(given.at(i), explanations[i]));
    }
    return ReportJson::dumpJson(list);
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::ExplanationReport
