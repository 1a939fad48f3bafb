// Walks a tree with a counting visitor and times `du -s -b --apparent-size` on
// the same tree in the same run; prints both medians and their ratio.
//
//   kuvo-bench-walk DIR [RUNS]      (default 7 runs after one warm-up of each)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BenchSupport.h"
#include "framework/io/FilesystemWalker.h"

using namespace Quendo::System::IO::FilesystemWalker;

namespace {

// Totals of one walk, filled by the visitor's callbacks.
struct TCounts {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
    std::uint64_t failures = 0;
};

// Resets the counts first, so after several runs they describe the last walk and not the sum of
// all. The callbacks hold counts by reference, so it must outlive the walk.
double timeWalk(const std::string& root, TCounts& counts) {
    counts = {};
    auto visitor = std::make_shared<TAnonymousFileVisitor>(
        DEPTH_UNLIMITED, false,
        [&](const IWin32FindData& d) {
            ++counts.files;
            counts.bytes += d.getFilesize();
            return FILE_VISIT_RESULT_CONTINUE;
        },
        [&](const IWin32FindData&) {
            ++counts.folders;
            return FILE_VISIT_RESULT_CONTINUE;
        },
        [&](const std::string&, std::uint32_t) {
            // A failure is counted and the walk goes on, so one unreadable entry does not cut the
            // measurement short; the total is printed for the reader to judge.
            ++counts.failures;
            return FILE_VISIT_RESULT_CONTINUE;
        });
    // The clock starts after the visitor is built, so only the walk itself is timed.
    const double start = Quendo::Bench::now();
    TFilesystemWalker::walkFileTree(root, visitor);
    return Quendo::Bench::now() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    TCounts counts;
    // The lambda writes into counts on each call, which is how the totals reach the output below.
    const auto times =
        Quendo::Bench::compareWithDu(root, runs, [&] { return timeWalk(root, counts); });
    const double walk = times.ours;
    const double duTime = times.du;
    // Failures are not part of the entries. A walk of 0.3 s over 300,000 entries prints as 1000 ns
    // per entry.
    const double entries = static_cast<double>(counts.files + counts.folders);
    std::printf("entries: %llu files, %llu folders, %llu bytes, %llu failures\n",
                static_cast<unsigned long long>(counts.files),
                static_cast<unsigned long long>(counts.folders),
                static_cast<unsigned long long>(counts.bytes),
                static_cast<unsigned long long>(counts.failures));
    std::printf("walk:  median %.3f s over %d runs (%.0f ns per entry)\n", walk, runs,
                walk * 1e9 / entries);
    std::printf("du:    median %.3f s over %d runs\n", duTime, runs);
    // Below 1 the walk was faster than du.
    std::printf("ratio walk/du: %.2f\n", walk / duTime);
    return 0;
}
