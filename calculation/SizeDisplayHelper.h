#pragma once
// Short texts for byte counts and packages, as the result page and the
// diagnostics show them.

#include <cstdint>
#include <string>

#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::Common {

class TSizeDisplayHelper {
public:
    TSizeDisplayHelper() = delete;

    // The size in KB, MB or GB (never larger) with `precision` decimals and the
    // user's decimal separator: "2 KB", "5 MB", "3 GB". Below 1024 bytes always two
    // decimals in KB; zero, negative or not-a-number sizes are shown as the value
    // itself followed by smallestDisplayUnit ("0 KB").
    static std::string getBeautifiedSizeString(double sizeInBytes, unsigned precision,
                                               const std::string& smallestDisplayUnit);
    static std::string getBeautifiedSizeString(std::uint64_t sizeInBytes, unsigned precision,
                                               const std::string& smallestDisplayUnit);
    // The same with an explicit decimal separator.
    static std::string getBeautifiedSizeString(double sizeInBytes, unsigned precision,
                                               const std::string& smallestDisplayUnit,
                                               const std::string& decimalSeparator);
};

// "kein" for KOU_NONE, else "<n> GB".
std::string getUnitDisplayText(eKuvoOnlineUnit unit);

}  // namespace Quendo::KuvoOnlineCheck::Common
