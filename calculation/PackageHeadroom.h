#pragma once
// How full the recommended package is and how far the next one is. The package
// stays the one the rules choose; they round to whole gigabytes, so the compressed
// data may exceed the package a little, and the share then says so (above 1).
// Stateless.

#include <cstdint>
#include <optional>

#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::PackageHeadroom {

using Common::eKuvoOnlineUnit;

// Bytes in one gigabyte of a package: the rules measure packages in GiB.
inline constexpr double PACKAGE_GB_BYTES = 1073741824.0;

struct TPackageHeadroom {
    eKuvoOnlineUnit unit = Common::KOU_NONE;
    // Compressed bytes ÷ the package's bytes.
    double usedShare = 0;
    // The next larger package; KOU_NONE after the largest.
    eKuvoOnlineUnit nextUnit = Common::KOU_NONE;
    // Bytes the compressed data may still grow until the package is full and the
    // next one is needed; 0 when it is full already.
    std::uint64_t bytesToNext = 0;
};

// Empty when no package is recommended (KOU_NONE).
std::optional<TPackageHeadroom> getPackageHeadroom(double compressedBytes, eKuvoOnlineUnit unit);

}  // namespace Quendo::KuvoOnlineCheck::PackageHeadroom
