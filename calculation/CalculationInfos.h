#pragma once
// The fixed compression-rate tables. Each call builds a fresh table.

#include <memory>
#include <string>
#include <vector>

#include "framework/lang/ManagedDictionary.h"

namespace Quendo::KuvoOnlineCheck::CalculationInfos {

using TRateDictionary =
    Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary<std::string, double>;

// Compressed size ÷ original size of office documents, pictures and media.
inline constexpr double OFFICE_RATE = 0.4;
inline constexpr double PICT_MM_RATE = 0.91;
// Rate of anything no table covers.
inline constexpr double DEFAULT_RATE = 0.3;
// Every rate is multiplied by this before it is applied to a size.
inline constexpr double RATE_FACTOR = 1.3;

class TCalculationInfos {
public:
    TCalculationInfos() = delete;
    // Office extensions without dot, in the order of testing (rate 0.4).
    static std::vector<std::string> GetOfficeExtensions();
    // Picture and media extensions without dot (rate 0.91).
    static std::vector<std::string> GetPictMMExtensions();
    // Extension key -> rate. A key is an extension with its dot, the empty key
    // (files without extension), or a regular expression (a key containing ".*").
    static std::shared_ptr<TRateDictionary> GetCompRates();
};

}  // namespace Quendo::KuvoOnlineCheck::CalculationInfos
