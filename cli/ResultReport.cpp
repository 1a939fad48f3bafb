#include "cli/ResultReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calculation/SizeDisplayHelper.h"

namespace Quendo::KuvoOnlineCheck::CLI::ResultReport {
namespace {

using Common::TSizeDisplayHelper;

constexpr std::size_t LABEL_WIDTH = 34;
constexpr std::size_t ORIGINAL_WIDTH = 12;
constexpr std::size_t COMPRESSED_WIDTH = 14;

// Characters on screen: UTF-8 continuation bytes take no column.
std::size_t columns(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string padRight(const std::string& text, std::size_t width) {
    const std::size_t used = columns(text);
    return used < width ? text + std::string(width - used, ' ') : text;
}

std::string padLeft(const std::string& text, std::size_t width) {
    const std::size_t used = columns(text);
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
    const std::size_t shown = std::min(unreadable.paths.size(), UNREADABLE_FOLDERS_SHOWN);
    if (shown > 0) {
        text += " (";
        for (std::size_t i = 0; i < shown; ++i) text += (i > 0 ? ", " : "") + unreadable.paths[i];
        if (unreadable.count > shown) text += " und weitere";
        text += ")";
    }
    return text + ".\n";
}

}  // namespace

std::string formatResultText(const Common::ICalculationResults& results,
                             std::uint32_t filesProcessed, bool withAdditionalSources,
                             const TUnreadableFolders& unreadable) {
    std::string text = "Ergebnis\n";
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
    if (unreadable.count > 0) text += unreadableWarning(unreadable);
    return text;
}

std::string formatResultJson(const std::string& quendoDir, const std::vector<std::string>& sources,
                             const Common::IAsyncFileWalkStatus& finalStatus,
                             Common::eKuvoOnlineUnit recommendedUnit,
                             const TUnreadableFolders& unreadable) {
    nlohmann::ordered_json json;
    json["quendoDir"] = quendoDir;
    json["sources"] = sources;
    json["filesProcessed"] = finalStatus.getCurrentFilesProcessed();
    json["filesExamined"] = finalStatus.getTotalFilesExamined();
    json["quendo"] = {{"originalBytes", finalStatus.getQuendoOrgFileSize().get()},
                      {"compressedBytes", finalStatus.getQuendoFileSize().get()}};
    json["additional"] = {{"originalBytes", finalStatus.getAdditionalOrgFileSize().get()},
                          {"compressedBytes", finalStatus.getAdditionalFileSize().get()}};
    json["recommendedPackageGB"] = static_cast<unsigned>(recommendedUnit);
    json["recommendedPackage"] = Common::getUnitDisplayText(recommendedUnit);
    json["unreadableFolders"] = unreadable.count;
    json["unreadableExamples"] = unreadable.paths;
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string calculationErrorText(const std::string& reason) {
    return "Bei der Berechnung ist ein Fehler aufgetreten: '" + reason +
           "'.\nDas Programm wird beendet.\n";
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::ResultReport
