/*
 * Turns byte counts and package units into short display texts. The overloads for integers and for
 * the user's locale end in the one with an explicit separator, which picks the unit and lets fixed
 * write the digits. Nothing is shared between calls.
 */
#include "calculation/SizeDisplayHelper.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Locale.h"

namespace Quendo::KuvoOnlineCheck::Common {
namespace {

// value with `precision` decimals (formatted in the C locale), the separator put in.
std::string fixed(double value, unsigned precision, const std::string& decimalSeparator) {
    // The largest double has 309 digits before the point, so sign, point and up to 88 decimals
    // still fit; snprintf cuts off anything longer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), value);
    std::string text = buffer;
    // With precision 0, or for a not-a-number value, there is no point to replace.
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text.replace(dot, 1, decimalSeparator);
    }
    return text;
}

}  // namespace

std::string TSizeDisplayHelper::getBeautifiedSizeString(double sizeInBytes, unsigned precision,
                                                        const std::string& smallestDisplayUnit,
                                                        const std::string& decimalSeparator) {
    // denorm_min is the smallest positive double, so the comparison catches exactly zero and the
    // negatives. NaN compares false with everything and needs its own test.
    if (std::isnan(sizeInBytes) || sizeInBytes < std::numeric_limits<double>::denorm_min()) {
        return fixed(sizeInBytes, precision, decimalSeparator) + " " + smallestDisplayUnit;
    }
    constexpr double KB = 1024.0, MB = 1048576.0, GB = 1073741824.0;
    // The precision is ignored here: 512 bytes give "0.50 KB", and with 0 decimals they would not.
    if (sizeInBytes < KB) return fixed(sizeInBytes / KB, 2, decimalSeparator) + " KB";
    double value = sizeInBytes / KB;
    const char* unit = "KB";
    // The unit is chosen before rounding: 1048575 bytes are 1023.999 KB, so with precision 0 the
    // text is "1024 KB", not "1 MB".
    if (value >= 1024) {
        value = sizeInBytes / MB;
        unit = "MB";
        if (value >= 1024) {
            value = sizeInBytes / GB;
            unit = "GB";
        }
    }
    return fixed(value, precision, decimalSeparator) + " " + unit;
}

std::string TSizeDisplayHelper::getBeautifiedSizeString(double sizeInBytes, unsigned precision,
                                                        const std::string& smallestDisplayUnit) {
    return getBeautifiedSizeString(sizeInBytes, precision, smallestDisplayUnit,
                                   Platform::decimalSeparator());
}

std::string TSizeDisplayHelper::getBeautifiedSizeString(std::uint64_t sizeInBytes,
                                                        unsigned precision,
                                                        const std::string& smallestDisplayUnit) {
    return getBeautifiedSizeString(static_cast<double>(sizeInBytes), precision,
                                   smallestDisplayUnit);
}

std::string getUnitDisplayText(eKuvoOnlineUnit unit) {
    if (unit == KOU_NONE) return "kein";
    // The numeric value of the enumerator is itself the number of GB shown.
    return std::to_string(static_cast<unsigned>(unit)) + " GB";
}

}  // namespace Quendo::KuvoOnlineCheck::Common
