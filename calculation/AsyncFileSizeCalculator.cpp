#include "calculation/AsyncFileSizeCalculator.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "calculation/AsyncFileWalkStatus.h"
#include "calculation/SizeDisplayHelper.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/NullLogger.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator {

namespace FW = Quendo::System::IO::FilesystemWalker;
using Common::TAsyncFileWalkStatus;
using Common::TSizeDisplayHelper;
using FW::FILE_VISIT_RESULT_CONTINUE;
using FW::FILE_VISIT_RESULT_SKIP_SUBTREE;
using FW::FILE_VISIT_RESULT_TERMINATE;
using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;
using Quendo::System::Lang::Collections::ManagedSet::TManagedSet;

namespace {

constexpr std::uint32_t FILE_ATTRIBUTE_OFFLINE = 0x1000;
constexpr char DELIMITER = Platform::PATH_DELIMITER;

// Whether path lies below folder, comparing whole path components.
bool liesInside(std::string_view path, std::string_view folder) {
    if (path.size() <= folder.size() || !Platform::pathTextStartsWith(path, folder)) return false;
    return folder.back() == DELIMITER || path[folder.size()] == DELIMITER;
}

std::string sizeText(std::uint64_t size) {
    return TSizeDisplayHelper::getBeautifiedSizeString(size, 2, "  ");
}

std::string format(const char* pattern, auto... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

std::string leftPadded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::vector<std::string> normaliseRoots(const std::vector<std::string>& dirs) {
    std::vector<std::string> roots;
    for (std::string dir : dirs) {
        if (dir.size() > 1 && dir.back() == DELIMITER) dir.pop_back();
        const bool known = std::any_of(roots.begin(), roots.end(), [&](const std::string& r) {
            return Platform::samePathText(r, dir);
        });
        if (!known) roots.push_back(std::move(dir));
    }
    std::vector<std::string> result;
    for (const auto& root : roots) {
        const bool nested = std::any_of(roots.begin(), roots.end(), [&](const std::string& other) {
            return !other.empty() && liesInside(root, other);
        });
        if (!nested) result.push_back(root);
    }
    return result;
}

TAsyncFileSizeCalculator::TAsyncFileSizeCalculator(
    std::shared_ptr<const IUserInfo> userInfo,
    std::shared_ptr<const ICalculationStrategy> calculationStrategy, TLoggerRef logger)
    : FUserInfo(std::move(userInfo)),
      FCalculationStrategy(std::move(calculationStrategy)),
      FExtSizesMap(TManagedDictionary<std::string, TSizePair>::Create()),
      FSkippedDirs(TManagedSet<>::Create()),
      FExaminedDirs(TManagedSet<>::Create()),
      FExaminedDirSizes(TManagedDictionary<std::string, TSizePair>::Create()),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))) {
    if (!FUserInfo || !FCalculationStrategy) {
        throw Quendo::System::EArgumentNilException("dependency is not assigned");
    }
    updateStatus();
}

TAsyncFileSizeCalculator::~TAsyncFileSizeCalculator() {
    FIsAborted = true;
    if (FFileWalkingTask.joinable()) FFileWalkingTask.join();
}

void TAsyncFileSizeCalculator::start() {
    if (FFileWalkingTask.joinable()) return;
    FSkippedDirs = TManagedSet<>::Create();
    FExaminedDirs = TManagedSet<>::Create();
    FExaminedDirSizes = TManagedDictionary<std::string, TSizePair>::Create();
    FLastFolder.clear();
    FLastFolderSizes = nullptr;
    FTotalDirs = 0;
    FTotalFiles = 0;
    FFileWalkingTask = std::thread([this] { run(); });
}

void TAsyncFileSizeCalculator::abort() {
    FIsAborted = true;
}

TAsyncFileWalkStatusRef TAsyncFileSizeCalculator::getStatus() const {
    std::lock_guard lock(FStatusLock);
    return FCurrentStatus;
}

void TAsyncFileSizeCalculator::run() {
    FIsRunning = true;
    try {
        auto visitor = std::make_shared<FW::TAnonymousFileVisitor>(
            FW::DEPTH_UNLIMITED, false, [this](const IWin32FindData& d) { return onFileVisit(d); },
            [this](const IWin32FindData& d) { return onDirVisit(d); },
            [this](const std::string& path, std::uint32_t error) {
                return onVisitFailed(path, error);
            });
        if (!FIsAborted) {
            for (const auto& root : normaliseRoots(FUserInfo->getKuvoOnlineDirs())) {
                if (FIsAborted) break;
                walkRoot(root, visitor);
                updateStatus();
            }
        }
        showCalculationDiagnostics();
        FIsFinished = true;
        updateStatus();
    } catch (const std::exception& e) {
        FLogger->catching(&e);
        FIsAborted = true;
        std::lock_guard lock(FStatusLock);
        FCurrentStatus = std::make_shared<const TAsyncFileWalkStatus>(FCurrentFilesProcessed,
                                                                      FTotalFiles, e.what());
    }
}

void TAsyncFileSizeCalculator::walkRoot(const std::string& root,
                                        const std::shared_ptr<FW::IFileVisitor>& visitor) {
    switch (Platform::getPathKind(root)) {
        case Platform::ePathKind::FOLDER:
            FW::TFilesystemWalker::walkFileTree(root, visitor);
            break;
        case Platform::ePathKind::FILE:
            visitSingleFile(root);
            break;
        case Platform::ePathKind::MISSING:
            break;
    }
}

// A root that is a file is counted with its own listing entry: its folder is
// listed without descending, and the entry of exactly that name is visited.
void TAsyncFileSizeCalculator::visitSingleFile(const std::string& file) {
    const std::string_view folder = Platform::folderOfPath(file);
    const std::string_view name = Platform::nameOfPath(file);
    std::shared_ptr<FW::TWin32FindDataArrayElement> match;
    auto finder = std::make_shared<FW::TAnonymousFileVisitor>(
        0, false,
        [&](const IWin32FindData& d) {
            if (Platform::nameOfPath(d.getFilename()) != name) return FILE_VISIT_RESULT_CONTINUE;
            match = std::make_shared<FW::TWin32FindDataArrayElement>(d);
            return FILE_VISIT_RESULT_TERMINATE;
        },
        [](const IWin32FindData&) { return FILE_VISIT_RESULT_SKIP_SUBTREE; },
        [this](const std::string& path, std::uint32_t error) {
            return onVisitFailed(path, error);
        });
    FW::TFilesystemWalker::walkFileTree(std::string(folder), finder);
    if (match) onFileVisit(*match);
}

bool TAsyncFileSizeCalculator::isInsideQuendoDir(std::string_view path) const {
    // Whole path components, so /srv/quendo2/a is not inside /srv/quendo also when
    // the folder is given without its trailing delimiter.
    const std::string& folder = FUserInfo->getQuendoDir();
    return folder.empty() || liesInside(path, folder);
}

TSizePair& TAsyncFileSizeCalculator::folderSizes(std::string_view folder) {
    if (FLastFolderSizes == nullptr || FLastFolder != folder) {
        FLastFolder.assign(folder);
        FLastFolderSizes = &FExaminedDirSizes->getDictionary()[FLastFolder];
    }
    return *FLastFolderSizes;
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onDirVisit(const IWin32FindData& data) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    ++FTotalDirs;
    const std::string& path = data.getFilename();
    if (data.isReparsePoint()) {
        const std::string entry = path + "(Link not followed)";
        if (!FExaminedDirs->contains(entry)) FExaminedDirs->add(entry);
        return FILE_VISIT_RESULT_SKIP_SUBTREE;
    }
    if (FCalculationStrategy->getIsExcluded(data, true) && !FSkippedDirs->contains(path)) {
        FSkippedDirs->add(path);
    }
    if (!FExaminedDirs->contains(path)) FExaminedDirs->add(path);
    return FILE_VISIT_RESULT_CONTINUE;
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onFileVisit(const IWin32FindData& data) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    if ((data.getFileAttributes() & FILE_ATTRIBUTE_OFFLINE) != 0) return FILE_VISIT_RESULT_CONTINUE;

    ++FTotalFiles;
    const std::uint64_t size = data.getFilesize();
    const std::string& path = data.getFilename();
    const bool inside = isInsideQuendoDir(path);
    std::uint64_t compressed = 0;
    if (!FCalculationStrategy->getIsExcluded(data, true)) {
        compressed = FCalculationStrategy->estimateCompressedSize(data);
        ++FCurrentFilesProcessed;
        if (inside) {
            FQuendoFileSize += compressed;
            const std::string_view name = Platform::nameOfPath(path);
            const auto dot = name.rfind('.');
            auto& ext = FExtSizesMap->getDictionary()[std::string(
                dot == std::string_view::npos ? std::string_view{} : name.substr(dot))];
            ext = TSizePair(ext.getFirst() + size, ext.getSecond() + compressed);
        } else {
            FAdditionalFileSize += compressed;
        }
    }
    TSizePair& folder = folderSizes(Platform::folderOfPath(path));
    folder = TSizePair(folder.getFirst() + size, folder.getSecond() + compressed);
    (inside ? FQuendoOrgFileSize : FAdditionalOrgFileSize) += size;
    if (FCurrentFilesProcessed % 2000 != 0) updateStatus();
    return FILE_VISIT_RESULT_CONTINUE;
}

FW::eFILE_VISIT_RESULT TAsyncFileSizeCalculator::onVisitFailed(const std::string& path,
                                                               std::uint32_t error) {
    if (FIsAborted) return FILE_VISIT_RESULT_TERMINATE;
    FLogger->error(format("Error visiting '%s': %u, skipping ...", path.c_str(), error));
    return FILE_VISIT_RESULT_CONTINUE;
}

void TAsyncFileSizeCalculator::updateStatus() {
    try {
        auto status = std::make_shared<const TAsyncFileWalkStatus>(
            FCurrentFilesProcessed, FTotalFiles, FQuendoFileSize, FQuendoOrgFileSize,
            FAdditionalFileSize, FAdditionalOrgFileSize, FIsFinished, FIsAborted);
        std::lock_guard lock(FStatusLock);
        FCurrentStatus = std::move(status);
    } catch (const std::exception& e) {
        FLogger->catching(&e);
        FLogger->error("Exception caught while updating calculation status.");
        FIsAborted = true;
        std::lock_guard lock(FStatusLock);
        FCurrentStatus = std::make_shared<const TAsyncFileWalkStatus>(FCurrentFilesProcessed,
                                                                      FTotalFiles, e.what());
    }
}

void TAsyncFileSizeCalculator::showCalculationDiagnostics() {
    std::string skipped;
    for (const auto& dir : FSkippedDirs->toArray()) {
        if (!skipped.empty()) skipped += "\r\n";
        skipped += dir;
    }
    FLogger->info("Skipped directories:\r\n" + skipped);

    FLogger->debug("Examined directories (> 0 Byte):");
    FLogger->debug(std::string(85, ' ') + "Original Sz Compressed Sz\r\n" + std::string(84, '-') +
                   "+-----------+---------------");
    auto examined = FExaminedDirs->toArray();
    std::sort(examined.begin(), examined.end());
    const auto& dirSizes = FExaminedDirSizes->getDictionary();
    for (const auto& dir : examined) {
        const auto it = dirSizes.find(dir);
        if (it == dirSizes.end() || it->second.getFirst() == 0) continue;
        const std::string name = dir.size() < 70 ? dir : dir.substr(0, 76) + " ...";
        FLogger->debug(format("%-80s %11s %11s", name.c_str(),
                              leftPadded(sizeText(it->second.getFirst()), 11).c_str(),
                              leftPadded(sizeText(it->second.getSecond()), 11).c_str()));
    }
    if (FExtSizesMap->size() == 0) return;

    auto extensions = FExtSizesMap->keysToArray();
    std::sort(extensions.begin(), extensions.end());
    std::string byExtension;
    std::vector<std::pair<std::uint64_t, std::string>> byCompressed;
    for (const auto& ext : extensions) {
        const TSizePair& sizes = FExtSizesMap->get(ext);
        byExtension +=
            format("Extension: %-15s %15s %15s", ext.c_str(), sizeText(sizes.getFirst()).c_str(),
                   sizeText(sizes.getSecond()).c_str()) +
            "\r\n";
        byCompressed.emplace_back(sizes.getSecond(), ext);
    }
    std::stable_sort(byCompressed.begin(), byCompressed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string bySize;
    for (const auto& [compressed, ext] : byCompressed) {
        bySize +=
            format("Extension: %-15s %15s", ext.c_str(), sizeText(compressed).c_str()) + "\r\n";
    }
    const std::string header =
        "                             Original Size Compressed Size\r\n"
        "--------------------------+---------------+---------------------\r\n";
    FLogger->info("Calculated sizes per extension:\r\n" + header + byExtension);
    FLogger->info("Calculated sizes per size:\r\n" + header + "\r\n" + bySize);
    FLogger->info("Total dirs: " + std::to_string(FTotalDirs));
    FLogger->info("Total files: " + std::to_string(FTotalFiles));
}

}  // namespace Quendo::KuvoOnlineCheck::AsyncFileSizeCalculator
