/*
 * Keeps one service locator for the process in a static slot and fills it with an in-memory
 * locator on the first request.
 */
#include "framework/diagnostics/ServiceLocator.h"

#include "framework/diagnostics/ConstructOnFirstUse.h"
#include "framework/diagnostics/InMemoryServiceLocator.h"

namespace Quendo::System::Utils::ServiceLocator {
namespace {

using ConstructOnFirstUse::TConstructOnFirstUse;
using ConstructOnFirstUse::TStaticSlot;

// Constant initialisation makes the slot usable from static initialisers of other units, whatever
// their order.
constinit TStaticSlot<std::shared_ptr<IServiceLocator>> serviceLocatorSlot;

}  // namespace

std::shared_ptr<IServiceLocator> getServiceLocator() {
    return TConstructOnFirstUse::getInstance(
               serviceLocatorSlot, [] { return InMemory::TInMemoryServiceLocator::Create(); })
        .orElse(nullptr);
}

}  // namespace Quendo::System::Utils::ServiceLocator
