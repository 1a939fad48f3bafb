// Late binding through the system's loader (NativeLibrary.h), reporting to the hooks
// as the header lists.

#include "platform/DelayLoad.h"

#include <atomic>

#include "platform/NativeLibrary.h"
#include "platform/ProcessInfo.h"

namespace Quendo::Platform {
namespace {

std::atomic<TDelayLoadHook> notifyHook{nullptr};
std::atomic<TDelayLoadHook> failureHook{nullptr};

void* call(const std::atomic<TDelayLoadHook>& hook, unsigned notification,
           const TDelayLoadInfo& info) {
    const TDelayLoadHook current = hook.load(std::memory_order_acquire);
    return current != nullptr ? current(notification, info) : nullptr;
}

void* endProcessing(TDelayLoadInfo& info, void* address) {
    info.procAddress = address;
    call(notifyHook, DLI_NOTE_END_PROCESSING, info);
    return address;
}

}  // namespace

TDelayLoadHook getDelayLoadNotifyHook() noexcept {
    return notifyHook.load(std::memory_order_acquire);
}
TDelayLoadHook setDelayLoadNotifyHook(TDelayLoadHook hook) noexcept {
    return notifyHook.exchange(hook, std::memory_order_acq_rel);
}
TDelayLoadHook getDelayLoadFailureHook() noexcept {
    return failureHook.load(std::memory_order_acquire);
}
TDelayLoadHook setDelayLoadFailureHook(TDelayLoadHook hook) noexcept {
    return failureHook.exchange(hook, std::memory_order_acq_rel);
}

void* delayLoadProc(const std::string& library, const std::string& procName, std::uint32_t& error) {
    TDelayLoadInfo info{library, procName};
    if (void* address = call(notifyHook, DLI_START_PROCESSING, info)) {
        return endProcessing(info, address);
    }

    void* handle = call(notifyHook, DLI_NOTE_PRELOAD_LIBRARY, info);
    if (handle == nullptr) handle = openNativeLibrary(library);
    if (handle == nullptr) {
        info.lastError = ERROR_MOD_NOT_FOUND;
        handle = call(failureHook, DLI_FAIL_LOAD_LIBRARY, info);
        if (handle == nullptr) {
            error = ERROR_MOD_NOT_FOUND;
            return nullptr;
        }
    }
    info.libraryHandle = handle;

    void* address = call(notifyHook, DLI_NOTE_PREGET_PROC_ADDRESS, info);
    if (address == nullptr) address = findNativeSymbol(handle, procName);
    if (address == nullptr) {
        info.lastError = ERROR_PROC_NOT_FOUND;
        address = call(failureHook, DLI_FAIL_GET_PROC_ADDRESS, info);
        if (address == nullptr) {
            error = ERROR_PROC_NOT_FOUND;
            return nullptr;
        }
    }
    return endProcessing(info, address);
}

}  // namespace Quendo::Platform
