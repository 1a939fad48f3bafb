// Throughput of the logging pipeline into a rotating log file: 1 and 4 producer
// threads log through one named logger of a started pipeline; the caller-side cost
// is each producer's time per item (message path, one copy, one queue append), the
// delivered rate counts until shutdown has written every item. Every run checks
// that the file holds all items.
//
//   kuvo-bench-logging [ITEMS [RUNS]]      (default 1,000,000 items, 3 runs)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/logging/Configuration.h"
#include "framework/logging/Manager.h"

namespace {

namespace fs = std::filesystem;
using namespace Quendo::Common::Logging::Configuration;
using namespace Quendo::Common::Logging::Manager;
using Quendo::System::Logging::Common::LOG_LEVEL_DEBUG;
using Quendo::System::Logging::Common::LOG_ROTATION_DAILY;

struct TRun {
    double callerNanosecondsPerItem;  // mean over the producers
    // All items divided by the time from just before the producers start until the pipeline is
    // shut down and destroyed.
    double deliveredItemsPerSecond;
    std::uint64_t bytes;
};

// Builds the configuration in memory instead of reading a file. The name "files" links the context
// to its appender, so both places must agree, and runOnce asks for its logger by the same context
// name. The returned reader shares ownership of the configuration and hands out the same object on
// every call.
TLogPipeline::TConfigurationReader configurationFor(const fs::path& folder) {
    auto configuration = std::make_shared<TLoggerConfiguration>();
    configuration->setContextConfiguration(std::make_shared<TLoggerContextConfiguration>(
        "KuvoOnlineCheck", std::vector<std::string>{"files"}, LOG_LEVEL_DEBUG));
    auto appender = std::make_shared<TAppenderConfiguration>("files", LOGGER_APPENDER_TYPE_PATH);
    appender->setPathAppenderConfiguration(
        std::make_shared<TPathAppenderConfiguration>(folder.string(), LOG_ROTATION_DAILY));
    configuration->setAppenderConfiguration(appender);
    return [configuration] { return TFoundLoggerConfiguration{configuration, ""}; };
}

// Counts newlines over every file in the folder, so a run that rotates into a second file is still
// counted in full. This equals the number of items only while each message is a single line.
std::uint64_t countLines(const fs::path& folder, std::uint64_t& bytes) {
    std::uint64_t lines = 0;
    bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        bytes += entry.file_size();
        std::ifstream in(entry.path(), std::ios::binary);
        lines += static_cast<std::uint64_t>(
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    }
    return lines;
}

// Runs one pipeline from start to shutdown in a fresh folder, then compares the lines on disk with
// the items logged. A mismatch ends the whole program, since a rate that includes lost items would
// mean nothing.
TRun runOnce(int producers, std::uint64_t items) {
    const fs::path folder =
        fs::temp_directory_path() / ("kuvo-bench-logging-" + std::to_string(::getpid()));
    // Lines left behind by an earlier process with the same id would spoil the count.
    fs::remove_all(folder);
    TRun run{};
    std::vector<double> callerSeconds(static_cast<std::size_t>(producers));
    // The division drops the remainder: 10 items for 4 producers give 2 each, so 8 are logged. The
    // total below is computed from this value and not from items.
    const std::uint64_t perProducer = items / static_cast<std::uint64_t>(producers);
    double start = 0;
    {
        TLogPipeline pipeline("", configurationFor(folder));
        pipeline.start();
        const auto logger = pipeline.getLogger("KuvoOnlineCheck");
        // Read after the pipeline has started and the logger exists, so setup is not part of the
        // delivered rate.
        start = Quendo::Bench::now();
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                const std::string prefix = "Producer " + std::to_string(p) +
                                           ": /srv/data/quendo/Daten/Mandant001/Fibu/Beleg_";
                // Taken inside the thread, so the cost of starting it is left out. Building the
                // message text in the loop is part of the caller's time.
                const double begin = Quendo::Bench::now();
                for (std::uint64_t i = 0; i < perProducer; ++i) {
                    logger->debug(prefix + std::to_string(i) + ".pdf");
                }
                // Each producer writes only its own element, and the vector is read after the
                // joins, so no lock is needed.
                callerSeconds[static_cast<std::size_t>(p)] = Quendo::Bench::now() - begin;
            });
        }
        // Every producer must have finished before shutdown, or items could be logged into a
        // pipeline that is already closing.
        for (auto& thread : threads) thread.join();
        pipeline.shutdown();
    }
    // Read after the block, so the time covers writing out whatever was still queued when the
    // producers finished.
    const double delivered = Quendo::Bench::now() - start;
    const std::uint64_t total = perProducer * static_cast<std::uint64_t>(producers);
    const std::uint64_t lines = countLines(folder, run.bytes);
    // Removed before the check, so a failed run leaves no folder behind either.
    fs::remove_all(folder);
    if (lines != total) {
        std::fprintf(stderr, "lost items: %llu written of %llu\n",
                     static_cast<unsigned long long>(lines),
                     static_cast<unsigned long long>(total));
        std::exit(1);
    }
    double caller = 0;
    for (const double seconds : callerSeconds) caller += seconds;
    // Mean time per producer divided by its items: four producers at 0.25 s each for 250,000 items
    // give 1.0 / 4 / 250,000 s, which is 1000 ns.
    run.callerNanosecondsPerItem =
        caller / static_cast<double>(producers) / static_cast<double>(perProducer) * 1e9;
    run.deliveredItemsPerSecond = static_cast<double>(total) / delivered;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t items = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // Text that is not a number parses as 0 and so ends up here too.
    if (items == 0 || runs <= 0) {
        std::fprintf(stderr, "usage: kuvo-bench-logging [ITEMS [RUNS]]\n");
        return 2;
    }
    std::printf("%9s %14s %18s %12s\n", "producers", "caller ns/item", "delivered items/s", "MiB");
    for (const int producers : {1, 4}) {
        std::vector<double> caller;
        std::vector<double> delivered;
        std::uint64_t bytes = 0;
        for (int r = 0; r < runs; ++r) {
            const TRun run = runOnce(producers, items);
            caller.push_back(run.callerNanosecondsPerItem);
            delivered.push_back(run.deliveredItemsPerSecond);
            // Keeps the size from the last run only, while the two rates are medians over all
            // runs.
            bytes = run.bytes;
        }
        std::printf("%9d %14.0f %18.0f %12.1f\n", producers, Quendo::Bench::median(caller),
                    Quendo::Bench::median(delivered), static_cast<double>(bytes) / 1048576.0);
    }
    return 0;
}
