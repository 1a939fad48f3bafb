/*
 * Turns exclusion causes and rules, file extensions, byte counts and package headroom into German
 * display text. The functions keep no state, and the longer texts are built from the shorter ones:
 * getHeadroomText joins its sentences from getSizeText and getShareText, and the row overload of
 * getKindText unpacks a ledger row for the other one. Rule names and non-empty extensions pass
 * through unchanged.
 */
#include "calculation/DetailsDisplayHelper.h"

#include <cmath>
#include <cstdio>

#include "calculation/SizeDisplayHelper.h"
#include "platform/Locale.h"

namespace Quendo::KuvoOnlineCheck::DetailsDisplayHelper {

using Common::getUnitDisplayText;
using PackageHeadroom::TPackageHeadroom;

std::string getRuleText(eExclusionCause cause, const std::string& rule) {
    switch (cause) {
        case eExclusionCause::EXCLUDED_FOLDER:
            return "Ausgeschlossene Ordner";
        case eExclusionCause::LINK:
            return "Verknüpfungen und Laufwerke";
        default:
            return rule;
    }
}

std::string getKindText(eExclusionCause cause, eFilterPatternType patternType, bool applyToDir,
                        bool applyToFile) {
    // The two fixed causes are answered before flags and pattern type are read, because the ledger
    // fills in no rule details for them.
    if (cause == eExclusionCause::EXCLUDED_FOLDER) return "Ordnerliste";
    if (cause == eExclusionCause::LINK) return "Verknüpfung";
    std::string kind = applyToDir && applyToFile ? "Datei- und Ordnerregel"
                       : applyToDir              ? "Ordnerregel"
                                                 : "Dateiregel";
    switch (patternType) {
        case eFilterPatternType::FPAT_START_WITH:
            return kind + ", beginnt mit";
        case eFilterPatternType::FPAT_END_WITH:
            return kind + ", endet mit";
        case eFilterPatternType::FPAT_CONTAIN:
            return kind + ", enthält";
        case eFilterPatternType::FPAT_CUSTOM:
            break;
    }
    // Reached by FPAT_CUSTOM, and by a value outside the enumerators above.
    return kind + ", regulärer Ausdruck";
}

std::string getKindText(const CalculationDetails::TLedgerRow& row) {
    return getKindText(row.cause, row.patternType, row.applyToDir, row.applyToFile);
}

std::string getTypeText(const std::string& extension) {
    return extension.empty() ? "ohne Endung" : extension;
}

std::string getShareText(double share) {
    char text[64];
    // The cut is made on tenths of a percent: 0.9999 gives 999.9, floor makes it 999, and the text
    // shows 99.9, where plain rounding would claim 100.0.
    std::snprintf(text, sizeof text, "%.1f", std::floor(share * 1000) / 10);
    std::string shown = text;
    // snprintf follows the C locale, so a text without '.' is left as it is.
    if (const auto dot = shown.find('.'); dot != std::string::npos) {
        shown.replace(dot, 1, Platform::decimalSeparator());
    }
    return shown + " %";
}

std::string getSizeText(double bytes) {
    return Common::TSizeDisplayHelper::getBeautifiedSizeString(bytes, 1, "KB");
}

std::string getHeadroomText(const TPackageHeadroom& headroom, double compressedBytes) {
    std::string text = getSizeText(compressedBytes) + " von " + getUnitDisplayText(headroom.unit) +
                       " belegt (" + getShareText(headroom.usedShare) + ")";
    // A share of exactly 1 is not over; the text then reports zero bytes left.
    const bool over = headroom.usedShare > 1;
    if (over) text += ": mehr als das Paket fasst, denn die Empfehlung rundet auf ganze GB";
    text += ".";
    if (headroom.nextUnit == Common::KOU_NONE) {
        if (!over)
            text += " Bis das Paket voll ist, bleiben " +
                    getSizeText(static_cast<double>(headroom.bytesToNext)) + ".";
        return text + " Ein größeres Paket gibt es nicht.";
    }
    if (over) return text + " Nächstes Paket: " + getUnitDisplayText(headroom.nextUnit) + ".";
    return text + " Bis zum nächsten Paket (" + getUnitDisplayText(headroom.nextUnit) +
           ") bleiben " + getSizeText(static_cast<double>(headroom.bytesToNext)) + ".";
}

}  // namespace Quendo::KuvoOnlineCheck::DetailsDisplayHelper
