#include "platform/OperatingSystem.h"
#include "tests/framework/security/PlatformCases.h"

namespace SecurityTest {

// A flag bit that BCryptOpenAlgorithmProvider does not define.
TUnopenableHash unopenableHash() {
    return {Quendo::System::Utils::Hash::eHASH_ALGORITHM::SHA256, 0x1000};
}

bool platformHashesMd2AndMd4() {
    return true;
}

bool platformOffersCfb8() {
    return !Quendo::Platform::runsOnWine();
}

}  // namespace SecurityTest
