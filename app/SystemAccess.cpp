/*
 * Each getter asks for a replacement on every call and falls back to the system's object, so a
 * setter takes effect from the next call.
 */
#include "app/SystemAccess.h"

#include <atomic>

namespace Quendo::KuvoOnlineCheck::GUI::SystemAccess {

namespace {

// Atomic because listing threads read it while the GUI thread may set it. The pointer is not
// owned.
std::atomic<const Quendo::Platform::IFileSystem*> gFileSystem{nullptr};

std::shared_ptr<const Quendo::Platform::IVolumes>& replacedVolumes() {
    static std::shared_ptr<const Quendo::Platform::IVolumes> instance;
    return instance;
}

}  // namespace

const Quendo::Platform::IFileSystem& fileSystem() {
    const auto* replaced = gFileSystem.load();
    return replaced != nullptr ? *replaced : Quendo::Platform::systemFileSystem();
}

const Quendo::Platform::IVolumes& volumes() {
    const auto& replaced = replacedVolumes();
    return replaced ? *replaced : *Quendo::Platform::systemVolumes();
}

void setFileSystem(const Quendo::Platform::IFileSystem* value) {
    gFileSystem.store(value);
}

void setVolumes(std::shared_ptr<const Quendo::Platform::IVolumes> value) {
    // Drops this holder's share of the earlier replacement, so a reference obtained from volumes
    // before may no longer be valid.
    replacedVolumes() = std::move(value);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::SystemAccess
