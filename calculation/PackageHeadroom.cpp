/*
 * Compares the compressed bytes with the size of the chosen package and looks up the next larger
 * one.
 */
#include "calculation/PackageHeadroom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Quendo::KuvoOnlineCheck::PackageHeadroom {

std::optional<TPackageHeadroom> getPackageHeadroom(double compressedBytes, eKuvoOnlineUnit unit) {
    if (unit == Common::KOU_NONE) return std::nullopt;
    // The enum value is the package's size in GB: 3 gives 3221225472 bytes.
    const double packageBytes = static_cast<double>(unit) * PACKAGE_GB_BYTES;
    TPackageHeadroom headroom;
    headroom.unit = unit;
    headroom.usedShare = compressedBytes / packageBytes;
    // Needs the unit list in ascending order.
    const auto* next = std::upper_bound(std::begin(Common::KUVO_ONLINE_UNITS),
                                        std::end(Common::KUVO_ONLINE_UNITS), unit);
    if (next != std::end(Common::KUVO_ONLINE_UNITS)) headroom.nextUnit = *next;
    // Without this guard a negative difference would be cast to an unsigned type, which is
    // undefined.
    if (compressedBytes < packageBytes) {
        headroom.bytesToNext =
            static_cast<std::uint64_t>(std::floor(packageBytes - compressedBytes));
    }
    return headroom;
}

}  // namespace Quendo::KuvoOnlineCheck::PackageHeadroom
