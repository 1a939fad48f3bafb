/*
 * Follows the late binding of library functions by acting as the loader's notification and failure
 * hook. A static object at the end of the unit registers the hook when the unit is initialised and
 * takes it back at shut-down; further registrations may nest in between. One handler is installed
 * for both kinds of hook, so progress and failures run through the same switch: progress goes on
 * to the previous notification hook, while a failure leaves as an exception. Installing and
 * restoring run under FLock, whereas the handler reads the previous hook from an atomic.
 */
#include "framework/diagnostics/DelayedDLLLoadingHook.h"

#include "framework/diagnostics/Checkpoints.h"

namespace Quendo::Common::DelayedDLLLoadingHook {
namespace {

using System::Utils::Checkpoints::Common::checkpointAccessor;
using System::Utils::Checkpoints::Common::TSourceCheckpointCharacteristics;
using enum System::Utils::Checkpoints::Common::eCHECKPOINT_CHARACTERISTIC;
using TGuard = System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

// The code is written as a signed number, so values from 0x80000000 up come out negative: 126
// gives "126", 0xFFFFFFFF gives "-1".
std::string errorCodeText(std::uint32_t code) {
    return std::to_string(static_cast<std::int32_t>(code));
}

// The checkpoint comes first, since nothing after the throw would run; if the checkpoint itself
// raises, that exception leaves instead. Because this does not return, the failure cases in
// handleNotification need no break.
[[noreturn]] void failBinding(const std::string& text) {
    checkpointAccessor({DELAYED_LOADING}, text);
    throw EDelayedDLLLoadingException(text);
}

}  // namespace

TDelayedDLLLoadingHook::TMutex TDelayedDLLLoadingHook::FLock;
std::uint32_t TDelayedDLLLoadingHook::FRegistrationCount = 0;
std::atomic<Platform::TDelayLoadHook> TDelayedDLLLoadingHook::FPreviousNotifyHook{nullptr};
std::atomic<Platform::TDelayLoadHook> TDelayedDLLLoadingHook::FPreviousFailureHook{nullptr};

TDelayedDLLLoadingHook::TDelayedDLLLoadingHook() {
    throw System::ENoConstructException("private constructor");
}

void TDelayedDLLLoadingHook::registerHook() {
    const TGuard hold(FLock);
    // Hooks are swapped only on the step from 0 to 1. Swapping again on a nested registration
    // would remember handleNotification as its own predecessor, and it would then call itself
    // without end.
    if (FRegistrationCount == 0) {
        FPreviousNotifyHook = Platform::setDelayLoadNotifyHook(&handleNotification);
        FPreviousFailureHook = Platform::setDelayLoadFailureHook(&handleNotification);
    }
    ++FRegistrationCount;
}

void TDelayedDLLLoadingHook::unregisterHook() {
    const TGuard hold(FLock);
    // Tested before the decrement because the count is unsigned: 0 minus 1 would wrap to
    // 4294967295 instead of showing the mismatch.
    if (FRegistrationCount == 0) {
        throw EDelayedDLLLoadingException(
            "Invalid interleaving of register/unregister invocations");
    }
    if (--FRegistrationCount == 0) {
        // The exchange empties the remembered pointer as it is handed back, so a call of
        // handleNotification that reads it afterwards finds null and answers null.
        Platform::setDelayLoadNotifyHook(FPreviousNotifyHook.exchange(nullptr));
        Platform::setDelayLoadFailureHook(FPreviousFailureHook.exchange(nullptr));
    }
}

void* TDelayedDLLLoadingHook::handleNotification(unsigned notification,
                                                 const Platform::TDelayLoadInfo& info) {
    switch (notification) {
        case Platform::DLI_START_PROCESSING:
        case Platform::DLI_NOTE_END_PROCESSING:
            break;
        case Platform::DLI_NOTE_PRELOAD_LIBRARY:
            checkpointAccessor({DELAYED_LOADING}, "Delayed loading current status: '" +
                                                      getStatusText(notification) + "' for DLL '" +
                                                      info.libraryName + "'");
            break;
        case Platform::DLI_NOTE_PREGET_PROC_ADDRESS:
            checkpointAccessor({SKIP_STACKTRACING, DELAYED_LOADING},
                               "Delayed loading current status: '" + getStatusText(notification) +
                                   "' for export by name '" + info.procName + "', DLL '" +
                                   info.libraryName + "'");
            break;
        case Platform::DLI_FAIL_LOAD_LIBRARY:
            failBinding("Could not load DLL '" + info.libraryName + "' with error code " +
                        errorCodeText(info.lastError));
        case Platform::DLI_FAIL_GET_PROC_ADDRESS:
            failBinding("Could not load export by name '" + info.procName + "' from DLL '" +
                        info.libraryName + "' with error code " + errorCodeText(info.lastError));
        default:
            throw ENotSupportedException("Not supported dli notification type");
    }
    // Read once into a local, so that the test and the call use the same pointer even when
    // unregisterHook clears the atomic in between.
    const Platform::TDelayLoadHook previous = FPreviousNotifyHook.load();
    return previous != nullptr ? previous(notification, info) : nullptr;
}

std::string TDelayedDLLLoadingHook::getStatusText(unsigned notification) {
    switch (notification) {
        case Platform::DLI_START_PROCESSING:
            return "Start processing";
        case Platform::DLI_NOTE_PRELOAD_LIBRARY:
            return "Preload library";
        case Platform::DLI_NOTE_PREGET_PROC_ADDRESS:
            return "Preget procedure address";
        case Platform::DLI_FAIL_LOAD_LIBRARY:
            return "Failed to load libary";
        case Platform::DLI_FAIL_GET_PROC_ADDRESS:
            return "Failed to get procedure address";
        case Platform::DLI_NOTE_END_PROCESSING:
            return "End processing";
        default:
            throw ENotSupportedException("not supported dli nofitifaction type");
    }
}

namespace {

// Start-up and shut-down sections of the unit.
struct TStartUp {
    TStartUp() { TDelayedDLLLoadingHook::registerHook(); }
    // A destructor is noexcept by default, so an exception escaping from here would terminate the
    // process.
    ~TStartUp() {
        try {
            TDelayedDLLLoadingHook::unregisterHook();
        } catch (const EDelayedDLLLoadingException&) {
            // The program took back more registrations than it made; the hook is
            // already out.
        }
    }
    TStartUp(const TStartUp&) = delete;
    TStartUp& operator=(const TStartUp&) = delete;
};
// Defined after FLock, the count and the remembered hooks, so it is constructed after them and
// destroyed before them; moving it above them would lose that order.
const TStartUp startUp;

}  // namespace
}  // namespace Quendo::Common::DelayedDLLLoadingHook

// Named in the library's link options so that every program linking the library
// contains this unit and runs its start-up section.
extern "C" const char kuvo_diagnostics_delayed_dll_loading_hook_unit = 0;
