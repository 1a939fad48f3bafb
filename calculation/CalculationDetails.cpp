/*
 * Looks for excluded folders without a size and puts such folders in order, treating a missing
 * size as different from a measured size of zero.
 */
#include "calculation/CalculationDetails.h"

#include <algorithm>

namespace Quendo::KuvoOnlineCheck::CalculationDetails {

bool TCalculationDetails::hasUnmeasuredFolders() const {
    return std::any_of(excludedFolders.begin(), excludedFolders.end(),
                       [](const TExcludedFolder& folder) { return !folder.size; });
}

void sortExcludedFolders(std::vector<TExcludedFolder>& folders) {
    std::sort(folders.begin(), folders.end(),
              [](const TExcludedFolder& a, const TExcludedFolder& b) {
                  // Without this test an unmeasured folder would tie with one measured at 0 bytes
                  // and mix with it by path.
                  if (a.size.has_value() != b.size.has_value()) return a.size.has_value();
                  const std::uint64_t aBytes = a.size ? a.size->bytes : 0;
                  const std::uint64_t bBytes = b.size ? b.size->bytes : 0;
                  if (aBytes != bBytes) return aBytes > bBytes;
                  return a.path < b.path;
              });
}

}  // namespace Quendo::KuvoOnlineCheck::CalculationDetails
