#pragma once
// The German texts both front ends show for the details of a calculation: rule
// names and kinds of the exclusion ledger, file types, shares and the package
// headroom. Decimal numbers use the user's decimal separator. Stateless.

#include <string>

#include "calculation/CalculationDetails.h"
#include "calculation/PackageHeadroom.h"

namespace Quendo::KuvoOnlineCheck::DetailsDisplayHelper {

using CalculationDetails::eExclusionCause;
using CalculationDetails::eFilterPatternType;

// The rule's name; for the excluded-folder list "Ausgeschlossene Ordner", for links
// "Verknüpfungen und Laufwerke".
std::string getRuleText(eExclusionCause cause, const std::string& rule);
// "Ordnerliste", "Verknüpfung", or for a rule its kind and pattern type:
// "Dateiregel, endet mit", "Ordnerregel, enthält", "Datei- und Ordnerregel, beginnt
// mit", "Dateiregel, regulärer Ausdruck".
std::string getKindText(eExclusionCause cause, eFilterPatternType patternType, bool applyToDir,
                        bool applyToFile);
std::string getKindText(const CalculationDetails::TLedgerRow& row);
// ".pdf"; "ohne Endung" for the empty extension.
std::string getTypeText(const std::string& extension);
// A share in percent with one decimal, cut (not rounded) so that it never claims
// more than is there: 0.8734 gives "87,3 %".
std::string getShareText(double share);
// A size for the details, with one decimal: "976,6 KB", "0,0 KB".
std::string getSizeText(double bytes);
// The ledger's line for further hard links to files counted under another link.
inline constexpr const char* FURTHER_LINKS_TEXT = "Weitere Hardlinks (nur einmal gezählt)";
// In place of the headroom when no package is large enough.
inline constexpr const char* NO_PACKAGE_TEXT = "Kein Paket ist groß genug.";
// The headroom in one or two sentences, for compressedBytes of data:
//   "2,6 GB von 3 GB belegt (87,3 %). Bis zum nächsten Paket (5 GB) bleiben 0,4 GB."
//   "3,4 GB von 3 GB belegt (113,3 %): mehr als das Paket fasst, denn die Empfehlung
//    rundet auf ganze GB. Nächstes Paket: 5 GB."
// After the largest package: "... Ein größeres Paket gibt es nicht."
std::string getHeadroomText(const PackageHeadroom::TPackageHeadroom& headroom,
                            double compressedBytes);

}  // namespace Quendo::KuvoOnlineCheck::DetailsDisplayHelper
