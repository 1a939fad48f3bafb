// The running Windows' version from the kernel (RtlGetVersion, which no manifest
// changes), its architecture and its product name from the registry.

#include "platform/OperatingSystem.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);

std::string productName() {
    wchar_t name[256];
    DWORD size = sizeof name;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                       L"ProductName", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS) {
        return "Windows";
    }
    return Windows::toUtf8(name);
}

}  // namespace

TOperatingSystemRelease operatingSystemRelease() {
    TOperatingSystemRelease release;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto getVersion =
        ntdll != nullptr ? reinterpret_cast<TRtlGetVersion>(
                               reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                         : nullptr;
    if (getVersion != nullptr && getVersion(&info) == 0) {
        release.majorVersion = info.dwMajorVersion;
        release.minorVersion = info.dwMinorVersion;
        release.buildNumber = info.dwBuildNumber;
    }
    SYSTEM_INFO system;
    ::GetNativeSystemInfo(&system);
    switch (system.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
            release.machine = "x86_64";
            break;
        case PROCESSOR_ARCHITECTURE_ARM64:
            release.machine = "aarch64";
            break;
        case PROCESSOR_ARCHITECTURE_INTEL:
            release.machine = "i686";
            break;
        default:
            break;
    }
    release.name = productName();
    return release;
}

bool runsOnWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace Quendo::Platform
