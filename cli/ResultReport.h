#pragma once
// The texts kuvo-online-check prints for a calculation: the result in German as
// the wizard's result page shows it, the result as JSON, and the messages for an
// aborted or failed calculation. Stateless.

#include <cstdint>
#include <string>
#include <vector>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationDetails.h"
#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::CLI::ResultReport {

inline constexpr const char* MSG_CALCULATION_ABORTED = "Die Berechnung wurde abgebrochen.";
// The reason shown when memory ran out.
inline constexpr const char* MSG_OUT_OF_MEMORY = "Der Arbeitsspeicher reicht nicht aus";

using AsyncFileSizeCalculator::TUnreadableFolders;

// Folders that could not be read and are named in the result table's warning.
inline constexpr std::size_t UNREADABLE_FOLDERS_SHOWN = 3;

// The result table: original and compressed size of the Quendo folder and, when
// withAdditionalSources, of the other sources (formatted as the result page does,
// with the user's decimal separator), the recommended package and the number of
// files checked; when folders could not be read, a warning line that counts them
// and names the first UNREADABLE_FOLDERS_SHOWN. Ends with a line break.
std::string formatResultText(const Common::ICalculationResults& results,
                             std::uint32_t filesProcessed, bool withAdditionalSources,
                             const TUnreadableFolders& unreadable = {});

// One JSON object, ending with a line break:
//   {"quendoDir", "sources", "filesProcessed", "filesExamined",
//    "quendo": {"originalBytes", "compressedBytes"}, "additional": {...},
//    "recommendedPackageGB", "recommendedPackage", "unreadableFolders",
//    "unreadableExamples"}
// Sizes are the exact byte counts of finalStatus, which must be finished and not
// aborted (else the sizes are missing and EValueNotPresentException is raised).
// unreadableFolders counts what could not be read, unreadableExamples names the
// first of those folders (at most TUnreadableFolders::UNREADABLE_PATHS_KEPT).
// quendoDir, sources and the examples are written as given; a name that is not
// valid UTF-8 gets its exact bytes in a member of its own (ReportJson::addName).
// filterDocument, when not empty, follows "sources" as "filterDocument": the path
// of the filter document the rules came from, or "eingebaut".
// With details, five members follow:
//   "excluded": {"rules": [{"rule", "kind" ("folderList", "link" or "rule"),
//                           "patternType", "appliesTo", "quendo": {"files",
//                           "originalBytes"}, "additional": {...}}],
//                "folders": [{"path", "kind", "rule", "files", "originalBytes"}]}
//   "hardLinks": {"quendo": {"furtherLinks", "originalBytes"}, "additional": {...}}
//   "largestFolders": [{"path", "originalBytes", "compressedBytes"}]
//   "largestTypes": [{"type", "originalBytes", "compressedBytes"}]
//   "package": {"usedShare", "nextPackageGB", "bytesToNext"}
// "hardLinks" counts the further hard links to files counted under another link,
// and the original bytes they were not counted with a second time.
// A folder not measured has null files and bytes; without a package the members
// of "package" are null, after the largest one "nextPackageGB" is.
std::string formatResultJson(const std::string& quendoDir, const std::vector<std::string>& sources,
                             const Common::IAsyncFileWalkStatus& finalStatus,
                             Common::eKuvoOnlineUnit recommendedUnit,
                             const TUnreadableFolders& unreadable = {},
                             const CalculationDetails::TCalculationDetails* details = nullptr,
                             const std::string& filterDocument = {});

// Excluded folders that the details text names; the JSON names all.
inline constexpr std::size_t EXCLUDED_FOLDERS_SHOWN = 20;

// The details that follow the result table, beginning with an empty line: the
// section "Von der Sicherung ausgenommen" (per rule its files and original size,
// and the further hard links counted once, in two groups for the Quendo folder and the other
// sources when withAdditionalSources; then the excluded folders, at most EXCLUDED_FOLDERS_SHOWN),
// "Größte Ordner", "Größte Dateitypen" and the line "Paketauslastung" for compressedBytes of data
// in the package recommendedUnit.
std::string formatDetailsText(const CalculationDetails::TCalculationDetails& details,
                              double compressedBytes, Common::eKuvoOnlineUnit recommendedUnit,
                              bool withAdditionalSources);

// The two lines shown when the calculation broke down, ending with a line break;
// the calculation's reason for running out of memory is told in German.
std::string calculationErrorText(const std::string& reason);

}  // namespace Quendo::KuvoOnlineCheck::CLI::ResultReport
