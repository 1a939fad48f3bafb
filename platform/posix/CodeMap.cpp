// Executable segments from the dynamic loader's module list.

#include "platform/CodeMap.h"

#include <link.h>

#include <algorithm>
#include <mutex>

namespace Quendo::Platform {

namespace {

struct TLoaderState {
    unsigned long long adds = 0;
    unsigned long long subs = 0;
};

struct TCache {
    std::mutex mutex;
    std::shared_ptr<const TCodeMap> map;
    TLoaderState state;
};

TCache& cache() {
    static TCache instance;
    return instance;
}

struct TScan {
    TLoaderState known;
    bool haveKnown = false;
    bool unchanged = false;
    TLoaderState seen;
    TCodeMap::TSegments segments;
};

int collectSegments(dl_phdr_info* info, std::size_t size, void* data) {
    auto& scan = *static_cast<TScan*>(data);
    if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
        scan.seen = {info->dlpi_adds, info->dlpi_subs};
        // The counters are the same for every module of one pass: the first module
        // tells whether the last snapshot is still valid.
        if (scan.haveKnown && scan.seen.adds == scan.known.adds &&
            scan.seen.subs == scan.known.subs) {
            scan.unchanged = true;
            return 1;
        }
    }
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        scan.segments.emplace_back(begin, begin + header.p_memsz);
    }
    return 0;
}

}  // namespace

std::shared_ptr<const TCodeMap> TCodeMap::current() {
    TCache& shared = cache();
    const std::lock_guard<std::mutex> hold(shared.mutex);
    TScan scan;
    scan.known = shared.state;
    scan.haveKnown = shared.map != nullptr;
    dl_iterate_phdr(collectSegments, &scan);
    if (scan.unchanged) return shared.map;
    std::sort(scan.segments.begin(), scan.segments.end());
    shared.map = std::make_shared<const TCodeMap>(std::move(scan.segments));
    shared.state = scan.seen;
    return shared.map;
}

}  // namespace Quendo::Platform
