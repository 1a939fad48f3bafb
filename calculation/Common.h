#pragma once
// Shared types of the size calculation: the storage packages, the result of a
// finished calculation, the progress snapshot, and the interfaces of the
// calculation's components. Results and snapshots are immutable and may be handed
// between threads.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calculation/filter/Interfaces.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/lang/Monads.h"

namespace Quendo::KuvoOnlineCheck::Common {

using KuvoOnlineFilter::Interfaces::eExclusionCause;
using KuvoOnlineFilter::Interfaces::TExclusion;
using Quendo::System::IO::FilesystemWalker::IWin32FindData;
using Quendo::System::Lang::Functional::Monads::IOptional;

// A storage package; the value is its size in gigabytes. KOU_NONE: no package is
// large enough.
enum eKuvoOnlineUnit : std::uint16_t {
    KOU_NONE = 0,
    KOU_3_GB = 3,
    KOU_5_GB = 5,
    KOU_10_GB = 10,
    KOU_15_GB = 15,
    KOU_20_GB = 20,
    KOU_25_GB = 25,
    KOU_30_GB = 30,
    KOU_35_GB = 35,
    KOU_40_GB = 40,
    KOU_45_GB = 45,
    KOU_50_GB = 50,
    KOU_60_GB = 60,
    KOU_70_GB = 70,
    KOU_80_GB = 80,
    KOU_90_GB = 90,
    KOU_100_GB = 100,
    KOU_125_GB = 125,
    KOU_150_GB = 150,
    KOU_175_GB = 175,
    KOU_200_GB = 200,
    KOU_225_GB = 225,
    KOU_250_GB = 250,
    KOU_275_GB = 275,
    KOU_300_GB = 300,
};

// The packages in ascending order.
inline constexpr eKuvoOnlineUnit KUVO_ONLINE_UNITS[] = {
    KOU_3_GB,   KOU_5_GB,   KOU_10_GB,  KOU_15_GB,  KOU_20_GB,  KOU_25_GB,  KOU_30_GB,  KOU_35_GB,
    KOU_40_GB,  KOU_45_GB,  KOU_50_GB,  KOU_60_GB,  KOU_70_GB,  KOU_80_GB,  KOU_90_GB,  KOU_100_GB,
    KOU_125_GB, KOU_150_GB, KOU_175_GB, KOU_200_GB, KOU_225_GB, KOU_250_GB, KOU_275_GB, KOU_300_GB,
};

// The result of a finished calculation; sizes in bytes.
class ICalculationResults {
public:
    virtual ~ICalculationResults() = default;
    // Estimated compressed size of the files inside the Quendo folder.
    virtual double getQuendoDirSize() const = 0;
    // Their original size.
    virtual double getQuendoOrgDirSize() const = 0;
    // The same for all other selected sources.
    virtual double getAdditionalDirsSize() const = 0;
    virtual double getAdditionalOrgDirsSize() const = 0;
    virtual eKuvoOnlineUnit getRecommendedUnit() const = 0;
};
using TCalculationResultsRef = std::shared_ptr<const ICalculationResults>;

// A snapshot of a running or finished calculation. The sizes are present only in a
// snapshot that is finished and not aborted.
class IAsyncFileWalkStatus {
public:
    virtual ~IAsyncFileWalkStatus() = default;
    // Files whose compressed size has been estimated.
    virtual std::uint32_t getCurrentFilesProcessed() const = 0;
    // Files looked at (offline files excepted).
    virtual std::uint32_t getTotalFilesExamined() const = 0;
    virtual bool isFinished() const = 0;
    virtual bool isAborted() const = 0;
    // Why the calculation broke down, else empty.
    virtual const std::string& getAbortReason() const = 0;
    virtual IOptional<std::uint64_t> getQuendoFileSize() const = 0;
    virtual IOptional<std::uint64_t> getQuendoOrgFileSize() const = 0;
    virtual IOptional<std::uint64_t> getAdditionalFileSize() const = 0;
    virtual IOptional<std::uint64_t> getAdditionalOrgFileSize() const = 0;
};
using TAsyncFileWalkStatusRef = std::shared_ptr<const IAsyncFileWalkStatus>;

// The abort reason of a calculation that ran out of memory.
inline constexpr const char* ABORT_REASON_OUT_OF_MEMORY = "out of memory";

// size × factor, rounded half to even; the largest size for an estimate beyond 64 bits.
inline std::uint64_t estimateAtFactor(std::uint64_t size, double factor) {
    const double estimate = std::nearbyint(static_cast<double>(size) * factor);
    // 2^64 as a double; no real file comes near it, but the conversion must not overflow.
    constexpr double limit = 18446744073709551616.0;
    return estimate >= limit ? std::numeric_limits<std::uint64_t>::max()
                             : static_cast<std::uint64_t>(estimate);
}

// What a strategy decides for the files listed in one folder, prepared once for the
// folder (ICalculationStrategy::getListingRules): a link or mount point is left out as
// such, every other file by the folder's own decision when that leaves it out, else
// by the filter's rules for its name.
class TListingRules {
public:
    TListingRules(const TExclusion& folderPart,
                  KuvoOnlineFilter::Interfaces::TFolderFileRules files)
        : FFolderPart(folderPart), FFiles(files) {}

    // The decision for a file of the listing with this name (as the listing gives it:
    // not empty, without NUL and without the native delimiter) and these attributes.
    TExclusion getExclusion(std::string_view name, std::uint32_t attributes) const {
        if ((attributes & Platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return TExclusion::because(eExclusionCause::LINK);
        }
        if (FFolderPart.isExcluded()) return FFolderPart;
        return FFiles.getFileExclusion(name);
    }

private:
    TExclusion FFolderPart;
    KuvoOnlineFilter::Interfaces::TFolderFileRules FFiles;
};

// Per-entry decisions and the final result. Safe to call from several threads once
// built: it keeps no state that changes.
class ICalculationStrategy {
public:
    virtual ~ICalculationStrategy() = default;
    // The estimated compressed size of a file; empty for folders and excluded entries.
    virtual IOptional<std::uint64_t> getCompressedFileSize(const IWin32FindData& data) const = 0;
    // Whether the backup leaves the entry out.
    virtual bool getIsExcluded(const IWin32FindData& data, bool checkBaseDirs) const = 0;
    // getIsExcluded with the reason and the rule that decided; the walk asks this, and
    // so does every explanation of a single path.
    virtual TExclusion getExclusion(const IWin32FindData& data) const = 0;
    // getExclusion in two steps, for a walk that meets the files of one folder one
    // after the other and asks the folder's part once: the decision that depends on
    // the folder alone (written with its trailing delimiter; empty: none)...
    virtual TExclusion getFolderExclusion(std::string_view /*folder*/) const { return {}; }
    // ...and getExclusion for a file of that folder, given that part.
    virtual TExclusion getExclusionInFolder(const IWin32FindData& data,
                                            const TExclusion& /*folderPart*/) const {
        return getExclusion(data);
    }
    // getExclusionInFolder for every file listed in folder, given folderPart, decided
    // by name and attributes; empty: ask getExclusionInFolder per file. The rules may
    // refer to folder's text, which must outlive them.
    virtual std::optional<TListingRules> getListingRules(std::string_view /*folder*/,
                                                         const TExclusion& /*folderPart*/) const {
        return std::nullopt;
    }
    // The estimated compressed size of a file that getIsExcluded leaves in: what
    // getCompressedFileSize answers for it, without testing the rules a second time.
    virtual std::uint64_t estimateCompressedSize(const IWin32FindData& data) const = 0;
    // For a walk that meets many files of few extensions: the factor that
    // estimateCompressedSize applies to the size (estimateAtFactor) of every file whose
    // name ends in extension (from the name's last dot, with it; empty: none), where
    // the estimate depends on nothing else. Empty: ask estimateCompressedSize per file.
    virtual std::optional<double> getExtensionFactor(std::string_view /*extension*/) const {
        return std::nullopt;
    }
    // The result of a finished, not aborted calculation; empty otherwise.
    virtual IOptional<TCalculationResultsRef> getFinalResult(
        const IAsyncFileWalkStatus& fileWalkStatus) const = 0;
};

// Measures a selection in the background; start, abort and getStatus are for the
// thread that owns it, getStatus may also be called from any other thread.
class IAsyncFileWalker {
public:
    virtual ~IAsyncFileWalker() = default;
    virtual void start() = 0;
    virtual void abort() = 0;
    virtual TAsyncFileWalkStatusRef getStatus() const = 0;
};

// The façade the front ends use: one calculation of one selection.
class IRecommendationCalculator {
public:
    virtual ~IRecommendationCalculator() = default;
    virtual void startCalculation() = 0;
    virtual void abortCalculation() = 0;
    virtual bool isCalculationAborted() const = 0;
    virtual IOptional<TCalculationResultsRef> getResult() const = 0;
    virtual TAsyncFileWalkStatusRef getStatus() const = 0;
    // Waits until the status is finished, at most timeout; true when it is. Any thread.
    virtual bool waitUntilFinished(std::chrono::milliseconds timeout) const = 0;
};

// A progress display (bar and status line) that the calculation page drives.
class ICalculationProgress {
public:
    virtual ~ICalculationProgress() = default;
    virtual int getMax() const = 0;
    virtual void setMax(int value) = 0;
    virtual int getProgress() const = 0;
    virtual void setProgress(int value) = 0;
    virtual std::string getStatusText() const = 0;
    virtual void setStatusText(const std::string& value) = 0;
    virtual void finished() = 0;
};

}  // namespace Quendo::KuvoOnlineCheck::Common
