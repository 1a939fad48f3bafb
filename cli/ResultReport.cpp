/*
 * Formats a finished calculation as German text tables or as one JSON object, without keeping
 * state or printing anything itself. The text side goes through row, nameRow and detailRow, which
 * pad by display width so that headings and values share columns. The JSON side fills an ordered
 * object and leaves odd bytes in names to ReportJson. Both sides read the same TCalculationDetails
 * and ask PackageHeadroom about the recommended package, so a change to the details usually
 * concerns a text function and its JSON counterpart.
 */
#include "cli/ResultReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calculation/DetailsDisplayHelper.h"
#include "calculation/PackageHeadroom.h"
#include "calculation/SizeDisplayHelper.h"
#include "cli/ReportJson.h"
#include "framework/lang/DisplayText.h"

namespace Quendo::KuvoOnlineCheck::CLI::ResultReport {
namespace {

using CalculationDetails::TCalculationDetails;
using CalculationDetails::TFileSum;
using CalculationDetails::TSizeEntry;
using Common::TSizeDisplayHelper;
using DetailsDisplayHelper::getSizeText;
using Quendo::System::DisplayText::displayWidth;
using Quendo::System::DisplayText::escapeName;
using Json = nlohmann::ordered_json;

// Widths count display columns, not bytes. "Größe weiterer Sicherungsquellen:" takes 33 columns
// and fits, although its UTF-8 form has 35 bytes. A result row is 34 + 12 + 14 = 60 columns wide.
constexpr std::size_t LABEL_WIDTH = 34;
constexpr std::size_t ORIGINAL_WIDTH = 12;
constexpr std::size_t COMPRESSED_WIDTH = 14;
// The details' name column: paths are longer than the result's labels.
constexpr std::size_t DETAIL_WIDTH = 46;
// A row with a file count is 46 + 9 + 14 = 69 columns wide, a row with two sizes 46 + 12 + 14 =
// 72. The headings in formatDetailsText use the same constants and must change together with the
// rows.
constexpr std::size_t FILES_WIDTH = 9;

// Text that is too wide is returned whole, never cut. The comparison also keeps the unsigned width
// - used from wrapping round to a huge number of blanks.
std::string padRight(const std::string& text, std::size_t width) {
    const std::size_t used = displayWidth(text);
    return used < width ? text + std::string(width - used, ' ') : text;
}

std::string padLeft(const std::string& text, std::size_t width) {
    const std::size_t used = displayWidth(text);
    return used < width ? std::string(width - used, ' ') + text : text;
}

std::string row(const std::string& label, const std::string& original,
                const std::string& compressed) {
    return padRight(label, LABEL_WIDTH) + padLeft(original, ORIGINAL_WIDTH) +
           padLeft(compressed, COMPRESSED_WIDTH) + "\n";
}

// "Warnung: 2 Ordner konnten nicht gelesen werden; ihr Inhalt fehlt im Ergebnis
// (/a/, /b/)." on one line.
std::string unreadableWarning(const TUnreadableFolders& unreadable) {
    const bool one = unreadable.count == 1;
    std::string text = "Warnung: " + std::to_string(unreadable.count) +
                       (one ? " Ordner konnte nicht gelesen werden; sein Inhalt fehlt"
                            : " Ordner konnten nicht gelesen werden; ihr Inhalt fehlt") +
                       " im Ergebnis";
    // The list of paths may be shorter than the count, so the limit is the smaller of its size and
    // the constant. With no paths at all the brackets are left out.
    const std::size_t shown = std::min(unreadable.paths.size(), UNREADABLE_FOLDERS_SHOWN);
    if (shown > 0) {
        text += " (";
        for (std::size_t i = 0; i < shown; ++i) {
            text += (i > 0 ? ", " : "") + escapeName(unreadable.paths[i]);
        }
        // Measured against the count, not against the list: 5 folders with 3 named give "und
        // weitere", and so do 3 folders of which just 2 paths were kept.
        if (unreadable.count > shown) text += " und weitere";
        text += ")";
    }
    return text + ".\n";
}

// "  name     values", or the name alone on its line when it is too long; the name
// escaped.
std::string nameRow(const std::string& name, const std::string& values) {
    const std::string label = "  " + escapeName(name);
    // The strict comparison leaves at least one blank before the values: a name of 43 columns
    // makes a label of 45 and stays on the line, one of 44 moves the values to the next line,
    // still in their columns.
    if (displayWidth(label) < DETAIL_WIDTH) return padRight(label, DETAIL_WIDTH) + values + "\n";
    return label + "\n" + std::string(DETAIL_WIDTH, ' ') + values + "\n";
}

std::string detailRow(const std::string& name, const std::string& files, const std::string& size) {
    return nameRow(name, padLeft(files, FILES_WIDTH) + padLeft(size, COMPRESSED_WIDTH));
}

// Lists one of the two groups: quendo picks the Quendo folder's sums, otherwise those of the
// further sources. A rule that left out files in one group only is therefore missing from the
// other, and the hard links come last as a row of their own.
std::string ledgerRows(const TCalculationDetails& details, bool quendo) {
    std::string text;
    for (const auto& row : details.exclusions) {
        const TFileSum& sum = quendo ? row.quendo : row.additional;
        if (sum.files == 0) continue;
        text += detailRow(DetailsDisplayHelper::getRuleText(row.cause, row.rule),
                          std::to_string(sum.files), getSizeText(static_cast<double>(sum.bytes)));
    }
    const TFileSum& links = quendo ? details.furtherLinks.quendo : details.furtherLinks.additional;
    if (links.files > 0) {
        text += detailRow(DetailsDisplayHelper::FURTHER_LINKS_TEXT, std::to_string(links.files),
                          getSizeText(static_cast<double>(links.bytes)));
    }
    return text;
}

std::string excludedFolderRows(const TCalculationDetails& details) {
    std::string text;
    // With 25 excluded folders the first 20 are named, in the order of the details, and the
    // closing line says "und 5 weitere".
    const std::size_t shown = std::min(details.excludedFolders.size(), EXCLUDED_FOLDERS_SHOWN);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& folder = details.excludedFolders[i];
        // An unset size means not measured, which differs from a measured folder with 0 files;
        // that one gets an ordinary row with zeros.
        if (folder.size) {
            text += detailRow(folder.path, std::to_string(folder.size->files),
                              getSizeText(static_cast<double>(folder.size->bytes)));
        } else {
            text += "  " + escapeName(folder.path) +
                    " (Verknüpfung oder Laufwerk, nicht gemessen: --measure-excluded)\n";
        }
    }
    if (details.excludedFolders.size() > shown) {
        text += "  und " + std::to_string(details.excludedFolders.size() - shown) +
                " weitere (--json nennt alle)\n";
    }
    return text;
}

// The names of types go through getTypeText, folder paths are taken as they are; nameRow escapes
// both.
std::string sizeRows(const std::vector<TSizeEntry>& entries, bool types) {
    std::string text;
    for (const auto& entry : entries) {
        text += nameRow(
            types ? DetailsDisplayHelper::getTypeText(entry.name) : entry.name,
            padLeft(getSizeText(static_cast<double>(entry.originalBytes)), ORIGINAL_WIDTH) +
                padLeft(getSizeText(static_cast<double>(entry.compressedBytes)), COMPRESSED_WIDTH));
    }
    return text;
}

// A braced list of pairs that each begin with a text becomes a JSON object, not an array of
// arrays.
Json sumJson(const TFileSum& sum) {
    return {{"files", sum.files}, {"originalBytes", sum.bytes}};
}

// Stores entry.name itself, without the getTypeText wording of the text table, so a script sees
// the type as it was recorded.
Json sizeEntriesJson(const std::vector<TSizeEntry>& entries, const char* nameKey) {
    Json list = Json::array();
    for (const auto& entry : entries) {
        Json item;
        ReportJson::addName(item, nameKey, entry.name);
        item["originalBytes"] = entry.originalBytes;
        item["compressedBytes"] = entry.compressedBytes;
        list.push_back(std::move(item));
    }
    return list;
}

// Adds its members to json in the order of the statements, after those already there.
// compressedBytes must be the total for which recommendedUnit was chosen, or the "package" figures
// describe another amount of data.
void addDetailsJson(Json& json, const TCalculationDetails& details, double compressedBytes,
                    Common::eKuvoOnlineUnit recommendedUnit) {
    Json rules = Json::array();
    // Unlike ledgerRows this keeps rules whose sums are zero, and it always writes both groups.
    for (const auto& row : details.exclusions) {
        Json rule = {{"rule", DetailsDisplayHelper::getRuleText(row.cause, row.rule)},
                     {"kind", ReportJson::kindOf(row.cause)}};
        // The std::string makes this a comparison of characters; two const char* would be compared
        // by address.
        if (std::string(ReportJson::kindOf(row.cause)) == "rule") {
            ReportJson::addRuleKind(rule, row.patternType, row.applyToDir, row.applyToFile);
        }
        rule["quendo"] = sumJson(row.quendo);
        rule["additional"] = sumJson(row.additional);
        rules.push_back(std::move(rule));
    }
    Json folders = Json::array();
    for (const auto& folder : details.excludedFolders) {
        Json item;
        ReportJson::addName(item, "path", folder.path);
        item["kind"] = ReportJson::kindOf(folder.cause);
        // Both branches are wrapped in Json because the conditional operator needs a common type.
        // An empty rule becomes null, so the member is present for each folder.
        item["rule"] = folder.rule.empty() ? Json(nullptr) : Json(folder.rule);
        item["files"] = folder.size ? Json(folder.size->files) : Json(nullptr);
        item["originalBytes"] = folder.size ? Json(folder.size->bytes) : Json(nullptr);
        folders.push_back(std::move(item));
    }
    json["excluded"] = {{"rules", std::move(rules)}, {"folders", std::move(folders)}};
    // The count is named "furtherLinks" here, not "files", which is why sumJson does not serve.
    const auto linksJson = [](const TFileSum& links) {
        return Json{{"furtherLinks", links.files}, {"originalBytes", links.bytes}};
    };
    json["hardLinks"] = {{"quendo", linksJson(details.furtherLinks.quendo)},
                         {"additional", linksJson(details.furtherLinks.additional)}};
    json["largestFolders"] = sizeEntriesJson(details.largestFolders, "path");
    json["largestTypes"] = sizeEntriesJson(details.largestTypes, "type");
    // Two cases lead to null: without a headroom all three members are null, while a headroom
    // whose nextUnit is KOU_NONE loses just nextPackageGB and keeps the other two.
    const auto headroom = PackageHeadroom::getPackageHeadroom(compressedBytes, recommendedUnit);
    json["package"] = {{"usedShare", headroom ? Json(headroom->usedShare) : Json(nullptr)},
                       {"nextPackageGB", headroom && headroom->nextUnit != Common::KOU_NONE
                                             ? Json(static_cast<unsigned>(headroom->nextUnit))
                                             : Json(nullptr)},
                       {"bytesToNext", headroom ? Json(headroom->bytesToNext) : Json(nullptr)}};
}

}  // namespace

// Pass the compressed bytes of both groups together, as formatResultJson does for its details, so
// that the text and the JSON report the same package usage.
std::string formatDetailsText(const TCalculationDetails& details, double compressedBytes,
                              Common::eKuvoOnlineUnit recommendedUnit, bool withAdditionalSources) {
    std::string text = "\n" + padRight("Von der Sicherung ausgenommen", DETAIL_WIDTH) +
                       padLeft("Dateien", FILES_WIDTH) + padLeft("Original", COMPRESSED_WIDTH) +
                       "\n";
    // The group headings appear only when there are two groups to tell apart; otherwise the Quendo
    // rows follow the table heading directly.
    if (withAdditionalSources) {
        text += "Quendo Ordner:\n" + ledgerRows(details, true) + "Weitere Sicherungsquellen:\n" +
                ledgerRows(details, false);
    } else {
        text += ledgerRows(details, true);
    }
    if (details.exclusions.empty() && details.furtherLinks.quendo.files == 0 &&
        details.furtherLinks.additional.files == 0) {
        text += "  nichts\n";
    }
    if (!details.excludedFolders.empty()) {
        text += "Ausgenommene Ordner:\n" + excludedFolderRows(details);
    }
    text += "\n" + padRight("Größte Ordner", DETAIL_WIDTH) + padLeft("Original", ORIGINAL_WIDTH) +
            padLeft("Komprimiert", COMPRESSED_WIDTH) + "\n" +
            sizeRows(details.largestFolders, false);
    text += "\n" + padRight("Größte Dateitypen", DETAIL_WIDTH) +
            padLeft("Original", ORIGINAL_WIDTH) + padLeft("Komprimiert", COMPRESSED_WIDTH) + "\n" +
            sizeRows(details.largestTypes, true);
    // An empty headroom means there is no package to measure against, and a fixed text takes the
    // place of the figures.
    const auto headroom = PackageHeadroom::getPackageHeadroom(compressedBytes, recommendedUnit);
    text += "\nPaketauslastung: " +
            (headroom ? DetailsDisplayHelper::getHeadroomText(*headroom, compressedBytes)
                      : std::string(DetailsDisplayHelper::NO_PACKAGE_TEXT)) +
            "\n";
    return text;
}

std::string formatResultText(const Common::ICalculationResults& results,
                             std::uint32_t filesProcessed, bool withAdditionalSources,
                             const TUnreadableFolders& unreadable) {
    std::string text = "Ergebnis\n";
    // The empty label is padded like the others, which puts the two headings right-aligned above
    // their numbers.
    text += row("", "Original", "Komprimiert");
    text += row("Größe Quendo Ordner:",
                TSizeDisplayHelper::getBeautifiedSizeString(results.getQuendoOrgDirSize(), 0, "  "),
                TSizeDisplayHelper::getBeautifiedSizeString(results.getQuendoDirSize(), 0, "  "));
    if (withAdditionalSources) {
        text += row(
            "Größe weiterer Sicherungsquellen:",
            TSizeDisplayHelper::getBeautifiedSizeString(results.getAdditionalOrgDirsSize(), 0,
                                                        "KB"),
            TSizeDisplayHelper::getBeautifiedSizeString(results.getAdditionalDirsSize(), 0, "KB"));
    }
    text += "\nWir empfehlen Ihnen mit dem folgenden Paket zu starten: " +
            Common::getUnitDisplayText(results.getRecommendedUnit()) + "\n";
    text += "Dateien überprüft: " + std::to_string(filesProcessed) + "\n";
    // The count decides, not the list of paths, so the warning also appears when no path was kept.
    if (unreadable.count > 0) text += unreadableWarning(unreadable);
    return text;
}

// Builds the whole object before turning it into text, so an exception from a missing size leaves
// the caller without partial output.
std::string formatResultJson(const std::string& quendoDir, const std::vector<std::string>& sources,
                             const Common::IAsyncFileWalkStatus& finalStatus,
                             Common::eKuvoOnlineUnit recommendedUnit,
                             const TUnreadableFolders& unreadable,
                             const TCalculationDetails* details,
                             const std::string& filterDocument) {
    // ordered_json keeps the order of insertion, so moving a statement below moves the member in
    // the output.
    Json json;
    ReportJson::addName(json, "quendoDir", quendoDir);
    ReportJson::addNames(json, "sources", sources);
    if (!filterDocument.empty()) ReportJson::addName(json, "filterDocument", filterDocument);
    json["filesProcessed"] = finalStatus.getCurrentFilesProcessed();
    json["filesExamined"] = finalStatus.getTotalFilesExamined();
    json["quendo"] = {{"originalBytes", finalStatus.getQuendoOrgFileSize().get()},
                      {"compressedBytes", finalStatus.getQuendoFileSize().get()}};
    // Written even when no further sources were given, unlike the row in formatResultText.
    json["additional"] = {{"originalBytes", finalStatus.getAdditionalOrgFileSize().get()},
                          {"compressedBytes", finalStatus.getAdditionalFileSize().get()}};
    // The enumerator's number itself is the GB figure, so renumbering eKuvoOnlineUnit would change
    // the output for scripts.
    json["recommendedPackageGB"] = static_cast<unsigned>(recommendedUnit);
    json["recommendedPackage"] = Common::getUnitDisplayText(recommendedUnit);
    json["unreadableFolders"] = unreadable.count;
    ReportJson::addNames(json, "unreadableExamples", unreadable.paths);
    if (details != nullptr) {
        // Package usage counts the Quendo folder and the further sources together, since one
        // package has to hold both.
        addDetailsJson(json, *details,
                       static_cast<double>(finalStatus.getQuendoFileSize().get() +
                                           finalStatus.getAdditionalFileSize().get()),
                       recommendedUnit);
    }
    return ReportJson::dumpJson(json);
}

// Only a reason that equals ABORT_REASON_OUT_OF_MEMORY exactly is translated; every other one is
// put between the quotes as it came.
std::string calculationErrorText(const std::string& reason) {
    const bool outOfMemory = reason == Common::ABORT_REASON_OUT_OF_MEMORY;
    return "Bei der Berechnung ist ein Fehler aufgetreten: '" +
           (outOfMemory ? std::string(MSG_OUT_OF_MEMORY) : reason) +
           "'.\nDas Programm wird beendet.\n";
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::ResultReport
