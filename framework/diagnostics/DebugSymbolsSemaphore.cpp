#include "framework/diagnostics/DebugSymbolsSemaphore.h"

#include "framework/threading/StaticLoaderLock.h"

namespace Quendo::System::Lang::StackTrace::DebugSymbolsSemaphore {

using Synchronization::StaticLoaderLock::TStaticLoaderLock;
using Synchronization::StaticLoaderLock::TStaticSlot;

namespace {
// Never destroyed: stack traces may be asked for while the statics of the process
// are destroyed.
TStaticSlot<std::shared_ptr<IDebugSymbolsSemaphore>>& instanceSlot() {
    static auto* const slot = new TStaticSlot<std::shared_ptr<IDebugSymbolsSemaphore>>();
    return *slot;
}
}  // namespace

std::shared_ptr<IDebugSymbolsSemaphore> TDebugSymbolsSemaphore::getInstance() {
    return TStaticLoaderLock::getOrBuild(
               instanceSlot(),
               [] {
                   return std::static_pointer_cast<IDebugSymbolsSemaphore>(
                       std::make_shared<TDebugSymbolsSemaphore>());
               })
        .get();
}

}  // namespace Quendo::System::Lang::StackTrace::DebugSymbolsSemaphore
