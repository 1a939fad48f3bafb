// The whole calculation over a tree, with the embedded filter, against
// `du -s -b --apparent-size` on the same tree in the same run; also the peak
// memory of the calculation. Side by side, the same calculation without its
// details (exclusion ledger, file types of the other sources, largest lists), as
// --brief runs it: the cost of the details is the difference. Its CPU time (all
// threads of the process) is shown beside the wall time, as it hardly depends on
// what else the machine does.
//
//   kuvo-bench-calculation DIR [RUNS]      (DIR is measured as the Quendo folder)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/InfoContainer.h"
#include "calculation/RecommendationCalculator.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "platform/Resources.h"

using namespace Quendo::KuvoOnlineCheck;

namespace {

struct TRun {
    double seconds;
    double cpuSeconds;
    std::uint32_t files;
    std::uint64_t original;
};

// User and system time of every thread of the process so far.
double cpuSeconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TArm {
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;

    void add(const TRun& run) {
        seconds.push_back(run.seconds);
        cpuSeconds.push_back(run.cpuSeconds);
    }
    // The warm-up round is no measurement.
    void dropWarmUp() {
        seconds.erase(seconds.begin());
        cpuSeconds.erase(cpuSeconds.begin());
    }
};

TRun calculate(const std::string& root, bool keepDetails) {
    const std::string quendo = root.back() == '/' ? root : root + "/";
    const auto document = Quendo::Platform::findResource("KOLFILTER_JSON_FILE");
    if (!document) {
        std::fprintf(stderr, "embedded filter document missing\n");
        std::exit(1);
    }
    const double start = Quendo::Bench::now();
    const double cpuStart = cpuSeconds();
    KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory factory(nullptr);
    auto user = std::make_shared<InfoContainer::TUserInfo>();
    user->setQuendoDir(quendo);
    user->setKuvoOnlineFilter(factory.createFilterFromString(*document, quendo));
    auto strategy =
        std::make_shared<CalculationStrategy::TCalculationStrategy>(user->getKuvoOnlineFilter());
    RecommendationCalculator::TRecommendationCalculator calculator(user, strategy, nullptr);
    calculator.setKeepDetails(keepDetails);
    calculator.startCalculation();
    while (!calculator.getStatus()->isFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto status = calculator.getStatus();
    return {Quendo::Bench::now() - start, cpuSeconds() - cpuStart,
            status->getTotalFilesExamined(),
            status->getQuendoOrgFileSize().orElse(0)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    TRun last{};
    TArm withDetails, withoutDetails;
    // Each round runs both, in turns first, so that neither always meets a warmer cache.
    const auto times = Quendo::Bench::compareWithDu(root, runs, [&] {
        const bool detailsFirst = withDetails.seconds.size() % 2 == 0;
        const TRun first = calculate(root, detailsFirst);
        const TRun second = calculate(root, !detailsFirst);
        last = detailsFirst ? first : second;
        withDetails.add(last);
        withoutDetails.add(detailsFirst ? second : first);
        return last.seconds;
    });
    withDetails.dropWarmUp();
    withoutDetails.dropWarmUp();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double calc = times.ours;
    const double duTime = times.du;
    std::printf("files: %u, original bytes: %llu\n", last.files,
                static_cast<unsigned long long>(last.original));
    std::printf("calculation: median %.3f s over %d runs (%.0f ns per file)\n", calc, runs,
                calc * 1e9 / last.files);
    std::printf("du:          median %.3f s over %d runs\n", duTime, runs);
    std::printf("ratio calculation/du: %.2f\n", calc / duTime);
    using Quendo::Bench::median;
    std::printf("with details:    median %.3f s, CPU %.3f s\n", calc,
                median(withDetails.cpuSeconds));
    std::printf("without details: median %.3f s, CPU %.3f s\n", median(withoutDetails.seconds),
                median(withoutDetails.cpuSeconds));
    std::printf("ratio with/without details: %.3f (CPU %.3f)\n",
                calc / median(withoutDetails.seconds),
                median(withDetails.cpuSeconds) / median(withoutDetails.cpuSeconds));
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
