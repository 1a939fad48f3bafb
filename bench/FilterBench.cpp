// Cost of the filter decisions the calculation asks for every file: the embedded
// filter document over a generated list of realistic paths (deep folders, many
// extensions, names that hit and miss every rule), below the installation folder and
// elsewhere. The figures to read are the per_path counters (time per path).
// BM_DecisionsAndLedger/0 and /1 show side by side what the exclusion ledger adds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "calculation/ExclusionLedger.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "platform/Resources.h"

namespace {

using Quendo::KuvoOnlineCheck::ExclusionLedger::TExclusionLedger;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::TExclusion;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory;

constexpr const char* kTopDir = "/srv/data/quendo/";

std::string embeddedDocument() {
    const auto document = Quendo::Platform::findResource("KOLFILTER_JSON_FILE");
    if (!document) throw std::runtime_error("no embedded filter document");
    return *document;
}

struct TEntry {
    std::string folder;
    std::string path;
};

// A fixed pseudo-random sample, the same on every run.
std::vector<TEntry> makePaths(std::size_t count) {
    const std::vector<std::string> installationFolders = {
        "Daten/Mandant001/Fibu",
        "Daten/Mandant001/Lohn/2019",
        "Daten/Mandant017/Auftrag/Belege",
        "Daten/Sicherung",
        "Prog/Bin",
        "Prog64",
        "Vorlagen/Eigene",
        "Vorlagen/Briefe",
        "Hilfe/Handbuch",
        "Mavrek/Daten",
        "Leerdaten/Fibu",
        "Daten/Mandant001/PrivateSxS",
        "Update/Download",
        "Daten/Mandant001/Dokumente/Kunden/Schmidt/2021/Rechnungen"};
    const std::vector<std::string> otherFolders = {
        "/home/anna/Dokumente",
        "/home/anna/Bilder/Urlaub/2019/Italien",
        "/home/anna/Downloads",
        "/srv/share/Buchhaltung/Belege/2022/Q3/Lieferanten/Eingang",
        "/srv/share/Projekte/Kunde-4711/Entwurf/alt/sehr/alt",
        "/mnt/backup/Lohn"};
    const std::vector<std::string> extensions = {
        ".docx", ".xlsx", ".pdf", ".jpg", ".png", ".txt", ".dat", ".qix", ".exe",  ".dll",
        ".tmp",  ".zip",  ".DSI", ".azi", ".iso", ".jar", ".xml", ".csv", ".mp4",  ".msg",
        ".odt",  ".idx",  ".wrk", ".ini", ".log", ".bak", ".eml", ".tif", ".pptx", ""};
    const std::vector<std::string> stems = {
        "Rechnung", "Brief",     "Lohnjournal", "M00042_2011_Journal", "FIBU_2023-01-05",
        "LOHN_x",   "QdVerFibu", "~$Angebot",   "QdLayoutKunde",       "scan_0001",
        "setup",    "Foto",      "Quendo_DVD1", "qdruntime-11.0.2",    "Protokoll"};

    std::mt19937 random(4711);
    const auto pick = [&](const std::vector<std::string>& from) -> const std::string& {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<TEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool installation = random() % 10 < 6;
        std::string folder =
            installation ? kTopDir + pick(installationFolders) : pick(otherFolders);
        const std::string name = pick(stems) + "_" + std::to_string(i % 97) + pick(extensions);
        entries.push_back({folder, folder + "/" + name});
    }
    return entries;
}

const std::vector<TEntry>& paths() {
    static const std::vector<TEntry> entries = makePaths(20000);
    return entries;
}

std::shared_ptr<IKuvoOnlineFilter> embeddedFilter() {
    return TKuvoOnlineFilterFactory(nullptr).createFilterFromString(embeddedDocument(), kTopDir);
}

void reportPerPath(benchmark::State& state) {
    state.counters["per_path"] = benchmark::Counter(
        static_cast<double>(paths().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both decisions for every path, whatever the first one answers.
void BM_FolderAndFileDecision(benchmark::State& state) {
    const auto filter = embeddedFilter();
    for (auto _ : state) {
        std::size_t excluded = 0;
        for (const TEntry& e : paths()) {
            excluded += filter->isExcludedFolder(e.folder) ? 1 : 0;
            excluded += filter->isExcludedFile(e.path) ? 1 : 0;
        }
        benchmark::DoNotOptimize(excluded);
    }
    reportPerPath(state);
}
BENCHMARK(BM_FolderAndFileDecision);

void BM_FolderDecision(benchmark::State& state) {
    const auto filter = embeddedFilter();
    for (auto _ : state) {
        std::size_t excluded = 0;
        for (const TEntry& e : paths()) excluded += filter->isExcludedFolder(e.folder) ? 1 : 0;
        benchmark::DoNotOptimize(excluded);
    }
    reportPerPath(state);
}
BENCHMARK(BM_FolderDecision);

void BM_FileDecision(benchmark::State& state) {
    const auto filter = embeddedFilter();
    for (auto _ : state) {
        std::size_t excluded = 0;
        for (const TEntry& e : paths()) excluded += filter->isExcludedFile(e.path) ? 1 : 0;
        benchmark::DoNotOptimize(excluded);
    }
    reportPerPath(state);
}
BENCHMARK(BM_FileDecision);

// The paths in the order a walk meets them: folder by folder.
const std::vector<TEntry>& pathsByFolder() {
    static const std::vector<TEntry> entries = [] {
        std::vector<TEntry> sorted = paths();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TEntry& a, const TEntry& b) { return a.folder < b.folder; });
        return sorted;
    }();
    return entries;
}

// The decisions as the walk asks them, with their reasons (the folder's first, the
// file's when the folder is kept); with argument 1 every file left out is added to
// an exclusion ledger, as the walk adds it.
void BM_DecisionsAndLedger(benchmark::State& state) {
    const auto filter = embeddedFilter();
    const bool withLedger = state.range(0) != 0;
    for (auto _ : state) {
        TExclusionLedger ledger;
        std::size_t excluded = 0;
        for (const TEntry& e : pathsByFolder()) {
            TExclusion exclusion = filter->getFolderExclusion(e.folder);
            if (!exclusion.isExcluded()) exclusion = filter->getFileExclusion(e.path);
            if (!exclusion.isExcluded()) continue;
            ++excluded;
            if (withLedger) ledger.addFile(exclusion, e.folder, true, e.path.size());
        }
        benchmark::DoNotOptimize(excluded);
        benchmark::DoNotOptimize(ledger.getRows());
    }
    reportPerPath(state);
}
BENCHMARK(BM_DecisionsAndLedger)->Arg(0)->Arg(1);

// Parsing the document and compiling its rules, once per filter.
void BM_BuildEmbeddedFilter(benchmark::State& state) {
    const std::string document = embeddedDocument();
    const TKuvoOnlineFilterFactory factory(nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(factory.createFilterFromString(document, kTopDir));
    }
}
BENCHMARK(BM_BuildEmbeddedFilter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
