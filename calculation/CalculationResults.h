/*
 * Carries the sums of a completed calculation and the package chosen for them. getFinalResult
 * creates it from 64-bit integers converted to double, so sums above 2^53 bytes may lose their
 * last digits.
 */
#pragma once
// The immutable result of a finished calculation.

#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::CalculationResults {

using Common::eKuvoOnlineUnit;

class TCalculationResults final : public Common::ICalculationResults {
public:
    // Takes the values unchecked, compressed before original in each pair; the unit must already
    // match the two compressed sums.
    TCalculationResults(double quendoFileSize, double quendoOrgFileSize, double additionalFileSize,
                        double additionalOrgFileSize, eKuvoOnlineUnit recommendedUnit)
        : FQuendoFileSize(quendoFileSize),
          FQuendoOrgFileSize(quendoOrgFileSize),
          FAdditionalFileSize(additionalFileSize),
          FAdditionalOrgFileSize(additionalOrgFileSize),
          FRecommendedUnit(recommendedUnit) {}

    double getQuendoDirSize() const override { return FQuendoFileSize; }
    double getQuendoOrgDirSize() const override { return FQuendoOrgFileSize; }
    double getAdditionalDirsSize() const override { return FAdditionalFileSize; }
    double getAdditionalOrgDirsSize() const override { return FAdditionalOrgFileSize; }
    eKuvoOnlineUnit getRecommendedUnit() const override { return FRecommendedUnit; }

private:
    // Const fields rule out assignment, so a shared result can be read from several threads
    // without a lock.
    const double FQuendoFileSize;
    const double FQuendoOrgFileSize;
    const double FAdditionalFileSize;
    const double FAdditionalOrgFileSize;
    const eKuvoOnlineUnit FRecommendedUnit;
};

}  // namespace Quendo::KuvoOnlineCheck::CalculationResults
