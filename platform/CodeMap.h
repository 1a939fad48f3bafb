#pragma once
// Which addresses are code of the loaded modules, so that return addresses can be
// told apart from other words when a stack is scanned.
//
// A TCodeMap is an immutable snapshot of the executable segments of every module
// (the program and its shared objects) loaded when it was taken. Its queries read
// only the snapshot and the code bytes in front of an address: they allocate
// nothing and take no lock, so they may run in a signal handler. The code they read
// must still be mapped, which holds as long as no module of the snapshot is unloaded
// in the meantime.
//
// current() may be called from any thread, but not from a signal handler. The
// snapshot is shared by reference and never changes.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quendo::Platform {

class TCodeMap final {
public:
    // The snapshot of the modules loaded now. Reuses the previous snapshot while no
    // module has been loaded or unloaded since it was taken.
    static std::shared_ptr<const TCodeMap> current();

    // True when address lies in an executable segment of a module.
    bool isCode(std::uintptr_t address) const noexcept;
    // True when address lies in an executable segment and the instruction in front
    // of it is a call, so that it can be the return address of a call.
    bool isReturnAddress(std::uintptr_t address) const noexcept;

    // The executable segments, [begin, end), sorted by address.
    using TSegments = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;
    explicit TCodeMap(TSegments segments) : FSegments(std::move(segments)) {}

private:
    // The segment holding address, or null.
    const std::pair<std::uintptr_t, std::uintptr_t>* segmentOf(
        std::uintptr_t address) const noexcept;

    TSegments FSegments;
};

}  // namespace Quendo::Platform
