#pragma once
// Turns failures of late-bound library functions into exceptions and reports the
// late binding to the checkpoint service.
//
// While registered, TDelayedDLLLoadingHook is the system loader's notification and
// failure hook for late binding (platform/DelayLoad.h). For each notification it
// - before loading a library: reports the checkpoint DELAYED_LOADING "Delayed loading
//   current status: 'Preload library' for DLL '<library>'";
// - before looking a function up: reports SKIP_STACKTRACING and DELAYED_LOADING
//   "Delayed loading current status: 'Preget procedure address' for export by name
//   '<function>', DLL '<library>'";
// - when the library cannot be loaded: reports DELAYED_LOADING and raises
//   EDelayedDLLLoadingException, both with "Could not load DLL '<library>' with error
//   code <code>";
// - when the library lacks the function: the same with "Could not load export by
//   name '<function>' from DLL '<library>' with error code <code>";
// and then hands the notification on to the notification hook that was installed
// before it, answering that hook's answer (null when there was none). A notification
// code above 5 raises ENotSupportedException "Not supported dli notification type".
// The checkpoints go through checkpointAccessor (Checkpoints.h), whose errors pass
// through.
//
// registerHook counts registrations; the first installs the hook and remembers the
// hooks it replaces. unregisterHook counts down and, at zero, puts the remembered
// hooks back; called more often than registerHook it raises
// EDelayedDLLLoadingException "Invalid interleaving of register/unregister
// invocations". The unit registers once at start-up and unregisters at shut-down.
//
// The class has no instances: its constructor raises ENoConstructException
// "private constructor".
//
// Thread safety: everything may be called from any thread. FLock guards
// FRegistrationCount and the installing and restoring of hooks; the remembered
// hooks are read by handleNotification without a lock (atomics).

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/lang/Exceptions.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/ThreadAnnotations.h"
#include "platform/DelayLoad.h"

namespace Quendo::Common::DelayedDLLLoadingHook {

// A failure reported by the system rather than raised by the program's own code.
QUENDO_DECLARE_EXCEPTION(EExternal, Quendo::System::Exception);
QUENDO_DECLARE_EXCEPTION(EDelayedDLLLoadingException, EExternal);
// The operation does not handle the value it was given.
QUENDO_DECLARE_EXCEPTION(ENotSupportedException, Quendo::System::Exception);

class TDelayedDLLLoadingHook {
public:
    TDelayedDLLLoadingHook();

    static void registerHook();
    static void unregisterHook();

    // The hook itself, as the loader calls it.
    static void* handleNotification(unsigned notification, const Platform::TDelayLoadInfo& info);

    // "Start processing", "Preload library", "Preget procedure address", "Failed to
    // load libary", "Failed to get procedure address", "End processing" for codes 0
    // to 5; a higher code raises ENotSupportedException "not supported dli
    // nofitifaction type".
    static std::string getStatusText(unsigned notification);

private:
    using TMutex = System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;

    static TMutex FLock;
    static std::uint32_t FRegistrationCount QUENDO_GUARDED_BY(FLock);
    static std::atomic<Platform::TDelayLoadHook> FPreviousNotifyHook;
    static std::atomic<Platform::TDelayLoadHook> FPreviousFailureHook;
};

}  // namespace Quendo::Common::DelayedDLLLoadingHook
