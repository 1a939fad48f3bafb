#pragma once
// The floor a walk cannot beat on this machine: a minimal walker that lists each
// folder with getdents64 on one descriptor, examines each entry with one fstatat
// relative to it, and shares one folder queue between its threads. It decides
// nothing and keeps nothing but two sums, so the calculation's time beside it
// shows what the rest of the work costs.

#include <cstdint>
#include <string>

namespace Quendo::Bench {

struct TFloorWalk {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Counts the regular files below root and their sizes, with `threads` threads.
TFloorWalk floorWalk(const std::string& root, unsigned threads);

}  // namespace Quendo::Bench
