#pragma once
// The texts kuvo-online-check prints for a calculation: the result in German as
// the wizard's result page shows it, the result as JSON, and the messages for an
// aborted or failed calculation. Stateless.

#include <cstdint>
#include <string>
#include <vector>

#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::CLI::ResultReport {

inline constexpr const char* MSG_CALCULATION_ABORTED = "Die Berechnung wurde abgebrochen.";

// The result table: original and compressed size of the Quendo folder and, when
// withAdditionalSources, of the other sources (formatted as the result page does,
// with the user's decimal separator), the recommended package and the number of
// files checked. Ends with a line break.
std::string formatResultText(const Common::ICalculationResults& results,
                             std::uint32_t filesProcessed, bool withAdditionalSources);

// One JSON object, ending with a line break:
//   {"quendoDir", "sources", "filesProcessed", "filesExamined",
//    "quendo": {"originalBytes", "compressedBytes"}, "additional": {...},
//    "recommendedPackageGB", "recommendedPackage"}
// Sizes are the exact byte counts of finalStatus, which must be finished and not
// aborted (else the sizes are missing and EValueNotPresentException is raised).
// quendoDir and sources are written as given; bytes that are not valid UTF-8 are
// written as U+FFFD.
std::string formatResultJson(const std::string& quendoDir, const std::vector<std::string>& sources,
                             const Common::IAsyncFileWalkStatus& finalStatus,
                             Common::eKuvoOnlineUnit recommendedUnit);

// The two lines shown when the calculation broke down, ending with a line break.
std::string calculationErrorText(const std::string& reason);

}  // namespace Quendo::KuvoOnlineCheck::CLI::ResultReport
