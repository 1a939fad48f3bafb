#include "framework/diagnostics/DwarfDebugInfo.h"

#include "framework/threading/StaticLoaderLock.h"

namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo {

using Synchronization::StaticLoaderLock::TStaticLoaderLock;
using Synchronization::StaticLoaderLock::TStaticSlot;

namespace {

// Never destroyed: stack traces may be asked for while the statics of the process
// are destroyed.
TStaticSlot<std::shared_ptr<TDwarfDebugInfo>>& instanceSlot() {
    static auto* const slot = new TStaticSlot<std::shared_ptr<TDwarfDebugInfo>>();
    return *slot;
}

}  // namespace

std::shared_ptr<TDwarfDebugInfo> TDwarfDebugInfo::getInstance() {
    return TStaticLoaderLock::getOrBuild(instanceSlot(),
                                         [] { return std::make_shared<TDwarfDebugInfo>(); })
        .get();
}

std::vector<TAddressInfo> TDwarfDebugInfo::resolve(const std::vector<std::uintptr_t>& addresses,
                                                   bool withSymbols) {
    std::vector<TAddressInfo> result;
    result.reserve(addresses.size());
    const Synchronization::TMutexGuard hold(FMutex);
    bool reported = false;
    for (const std::uintptr_t address : addresses) {
        // Lookups without symbols bypass the cache both ways: a stored entry would carry more than
        // was asked for, and storing theirs would later pass off incomplete entries as full ones.
        if (withSymbols) {
            const auto cached = FCache.find(address);
            if (cached != FCache.end()) {
                result.push_back(cached->second);
                continue;
            }
        }
        bool moduleMissing = false;
        TAddressInfo info = resolveOne(address, withSymbols, moduleMissing);
        // The list is read again at most once per call, so a trace with several unknown addresses
        // pays for it only once.
        if (moduleMissing && !reported) {
            // Possibly a module loaded since the list was read: read it once more.
            reportModules();
            reported = true;
            info = resolveOne(address, withSymbols, moduleMissing);
        }
        if (withSymbols && !moduleMissing) {
            // A full cache is emptied as a whole: with 4096 entries held, the next new address
            // leaves just itself. The entry is copied in here, before info is moved into the
            // result.
            if (FCache.size() >= MAX_CACHED) FCache.clear();
            FCache.emplace(address, info);
        }
        result.push_back(std::move(info));
    }
    return result;
}

}  // namespace Quendo::System::Lang::DebugSymbols::DwarfDebugInfo
