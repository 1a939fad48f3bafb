#pragma once
// Where the platforms' primitives differ, as the security tests need to know:
// OpenSSL on Linux (PlatformCasesOpenSSL.cpp), CNG on Windows (PlatformCasesCNG.cpp).

#include <cstdint>

#include "framework/security/Hash.h"

namespace SecurityTest {

// An algorithm with provider flags that the platform refuses to open.
struct TUnopenableHash {
    Quendo::System::Utils::Hash::eHASH_ALGORITHM algorithm;
    std::uint32_t flags;
};
TUnopenableHash unopenableHash();

// CNG offers MD2 and MD4; OpenSSL's default provider does not.
bool platformHashesMd2AndMd4();

// Whether the platform cipher runs 8-bit CFB; wine's CNG cannot set the one-byte
// feedback that real Windows takes.
bool platformOffersCfb8();

}  // namespace SecurityTest
