/*
 * Answers the platform questions for OpenSSL, where MD4 without flags is already an unopenable
 * hash.
 */
#include "tests/framework/security/PlatformCases.h"

namespace SecurityTest {

TUnopenableHash unopenableHash() {
    return {Quendo::System::Utils::Hash::eHASH_ALGORITHM::MD4, 0};
}

bool platformHashesMd2AndMd4() {
    return false;
}

bool platformOffersCfb8() {
    return true;
}

}  // namespace SecurityTest
