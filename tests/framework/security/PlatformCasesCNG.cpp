#include <windows.h>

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
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
}

}  // namespace SecurityTest
