/*
 * Looks up embedded documents through one process-wide registry pointer that can be swapped. A
 * lookup copies the pointer under the mutex and searches after unlocking, so a slow search never
 * delays a switch. TScopedResourceRegistry swaps its replacement in, keeps the old pointer and
 * swaps it back when destroyed.
 */
#include "platform/Resources.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace Quendo::Platform {
namespace {

class TEmbeddedRegistry final : public IResourceRegistry {
public:
    std::optional<std::string> findResource(std::string_view name) const override {
        for (const TEmbeddedResource& resource : embeddedResources()) {
            if (resource.name == name) return std::string(resource.bytes);
        }
        return std::nullopt;
    }
};

// The registry in use; FMutex guards FCurrent.
struct TRegistrySlot {
    std::mutex FMutex;
    std::shared_ptr<const IResourceRegistry> FCurrent = std::make_shared<TEmbeddedRegistry>();
};

TRegistrySlot& slot() {
    static TRegistrySlot instance;
    return instance;
}

std::shared_ptr<const IResourceRegistry> exchange(std::shared_ptr<const IResourceRegistry> next) {
    TRegistrySlot& s = slot();
    std::lock_guard lock(s.FMutex);
    // The old pointer goes to the caller, so a registry it was the last owner of is destroyed
    // after the lock is released.
    return std::exchange(s.FCurrent, std::move(next));
}

}  // namespace

std::optional<std::string> TResourceTable::findResource(std::string_view name) const {
    auto it = FResources.find(name);
    if (it == FResources.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> findResource(std::string_view name) {
    std::shared_ptr<const IResourceRegistry> current;
    {
        TRegistrySlot& s = slot();
        std::lock_guard lock(s.FMutex);
        // This copy keeps the registry alive during the search even if a scope drops it meanwhile.
        current = s.FCurrent;
    }
    return current->findResource(name);
}

TScopedResourceRegistry::TScopedResourceRegistry(
    std::shared_ptr<const IResourceRegistry> replacement) {
    if (!replacement) throw std::invalid_argument("resource registry is null");
    FPrevious = exchange(std::move(replacement));
}

TScopedResourceRegistry::~TScopedResourceRegistry() {
    exchange(std::move(FPrevious));
}

}  // namespace Quendo::Platform
