#pragma once
// What the test process may use and has used, asked of the system directly: the
// processor cores it may run on, and the most memory it has held.

#include <cstdint>
#include <vector>

namespace Quendo::Testing {

// The cores the process may run on (its affinity), and setting them; failures raise
// std::runtime_error.
std::vector<unsigned> processCores();
void setProcessCores(const std::vector<unsigned>& cores);

inline unsigned allowedCores() {
    return static_cast<unsigned>(processCores().size());
}

// Keeps the process on one of the cores it may run on while the object lives.
class TOneCore {
public:
    TOneCore() : FSaved(processCores()) { setProcessCores({FSaved.front()}); }
    ~TOneCore() { setProcessCores(FSaved); }
    TOneCore(const TOneCore&) = delete;
    TOneCore& operator=(const TOneCore&) = delete;

private:
    std::vector<unsigned> FSaved;  // the cores before
};

// The most memory the process has held so far (resident set, working set), in KiB.
std::uint64_t peakMemoryKiB();

}  // namespace Quendo::Testing
