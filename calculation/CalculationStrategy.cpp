#include "calculation/CalculationStrategy.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "calculation/CalculationResults.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::CalculationStrategy {

using Quendo::System::Lang::Functional::Monads::TOptional;

namespace {

bool isRegExKey(const std::string& key) {
    return key.find(".*") != std::string::npos;
}

// The rates this thread looked up last, by extension as written: a tree's files
// share a few dozen extensions, and a hit costs one comparison instead of the
// dozen look-ups of the tables.
struct TRateCacheEntry {
    std::uint64_t generation = 0;  // of the strategy that answered; 0: empty
    // Needed because the array is not cleared on reuse: after ".docx", storing ".doc" leaves the
    // old "x" behind.
    std::size_t length = 0;
    std::array<char, 16> extension{};
    double rate = 0;
};
thread_local std::array<TRateCacheEntry, 256> tRateCache;
// Incremented before use, so the first strategy gets 1 and 0 stays free to mark an empty entry.
std::atomic<std::uint64_t> gGenerations{0};

// Starts from the length and wraps on overflow. For ".a": 2 * 31 + 46 = 108, then 108 * 31 + 97 =
// 3445, which gives slot 53 of 64.
std::size_t rateCacheSlot(std::string_view extension) {
    std::size_t hash = extension.size();
    for (const char c : extension) hash = hash * 31 + static_cast<unsigned char>(c);
    return hash % tRateCache.size();
}

}  // namespace

// The set stores views into the list's strings, so the list must outlive it and stay unchanged.
void TCalculationStrategy::TSuffixSet::build(const std::vector<std::string>& list) {
    for (const auto& e : list) {
        entries.insert(e);
        // Keeping each length once limits a test to one look-up per length; the office list has
        // just the lengths 3 to 6.
        if (std::find(lengths.begin(), lengths.end(), e.size()) == lengths.end()) {
            lengths.push_back(e.size());
        }
    }
}

bool TCalculationStrategy::TSuffixSet::isSuffixOf(std::string_view text) const {
    for (const std::size_t length : lengths) {
        // The length check comes first because the subtraction would wrap for a text shorter than
        // the entry.
        if (length <= text.size() && entries.contains(text.substr(text.size() - length))) {
            return true;
        }
    }
    return false;
}

// The tables are tested in order: office suffixes, picture suffixes, then the rate
// keys in the dictionary's order, where the first key that fits answers. The
// derived structures give the same answers without the linear scans: a suffix set
// answers "some entry is a suffix"; a plain key's rate is that of the first key in
// order (an earlier expression or the key itself) that fits the key's own text; an
// extension that is no plain key gets the first expression in order that matches.
TCalculationStrategy::TCalculationStrategy(
    std::shared_ptr<const IKuvoOnlineFilter> kuvoOnlineFilter)
    : FOfficeExtensions(CalculationInfos::TCalculationInfos::GetOfficeExtensions()),
      FPictMMExtensions(CalculationInfos::TCalculationInfos::GetPictMMExtensions()),
      FCompRates(CalculationInfos::TCalculationInfos::GetCompRates()),
      FCompRateKeys(FCompRates->keysToArray()),
      FKuvoOnlineFilter(std::move(kuvoOnlineFilter)),
      FGeneration(++gGenerations) {
    if (!FKuvoOnlineFilter) throw Quendo::System::EArgumentNilException("filter is nil");
    for (const auto& key : FCompRateKeys) {
        if (isRegExKey(key)) {
            FCompRateRegExDict.emplace(key, std::make_shared<const TRegularExpression>(key));
        }
    }

    FOfficeSuffixes.build(FOfficeExtensions);
    FPictMMSuffixes.build(FPictMMExtensions);
    // Must run in key order: a plain key is checked against the expressions collected so far,
    // which are exactly those that precede it.
    for (std::size_t i = 0; i < FCompRateKeys.size(); ++i) {
        const std::string& key = FCompRateKeys[i];
        const double rate = FCompRates->get(key);
        if (!FNoExtensionRate.isPresent() &&
            (key.empty() || (isRegExKey(key) && FCompRateRegExDict.at(key)->isMatch("")))) {
            FNoExtensionRate = TOptional<double>::from(rate);
        }
        if (key.empty()) continue;
        if (isRegExKey(key)) {
            // The raw pointer stays valid because FCompRateRegExDict owns the expression for the
            // strategy's lifetime.
            FRegExRates.emplace_back(FCompRateRegExDict.at(key).get(), rate);
        } else if (!FPlainKeyRates.contains(key)) {
            double effective = rate;
            for (const auto& [expression, regExRate] : FRegExRates) {
                if (expression->isMatch(key)) {
                    effective = regExRate;
                    break;
                }
            }
            FPlainKeyRates.emplace(key, effective);
        }
    }
}

double TCalculationStrategy::getCompressionRate(std::string_view extension) const {
    if (extension.size() > TRateCacheEntry{}.extension.size()) {
        return lookUpCompressionRate(extension);
    }
    TRateCacheEntry& entry = tRateCache[rateCacheSlot(extension)];
    // Comparing the generation keeps a rate cached by an earlier strategy from answering for this
    // one.
    if (entry.generation == FGeneration && entry.length == extension.size() &&
        std::equal(extension.begin(), extension.end(), entry.extension.begin())) {
        return entry.rate;
    }
    // Looked up before the entry is touched, so an exception from the expression engine leaves the
    // old entry whole.
    const double rate = lookUpCompressionRate(extension);
    entry.generation = FGeneration;
    entry.length = extension.size();
    std::copy(extension.begin(), extension.end(), entry.extension.begin());
    entry.rate = rate;
    return rate;
}

double TCalculationStrategy::lookUpCompressionRate(std::string_view extension) const {
    // Extensions up to 64 characters are lower-cased on the stack, which spares an allocation; the
    // view refers to whichever buffer was filled.
    char buffer[64];
    std::string lowerLong;
    std::string_view lower;
    if (extension.size() <= sizeof buffer) {
        std::transform(extension.begin(), extension.end(), buffer,
                       Quendo::System::AsciiText::lowerAscii);
        lower = std::string_view(buffer, extension.size());
    } else {
        lowerLong.resize(extension.size());
        std::transform(extension.begin(), extension.end(), lowerLong.begin(),
                       Quendo::System::AsciiText::lowerAscii);
        lower = lowerLong;
    }

    if (FOfficeSuffixes.isSuffixOf(lower)) return CalculationInfos::OFFICE_RATE;
    if (FPictMMSuffixes.isSuffixOf(lower)) return CalculationInfos::PICT_MM_RATE;
    if (extension.empty()) return FNoExtensionRate.orElse(CalculationInfos::DEFAULT_RATE);
    if (const auto it = FPlainKeyRates.find(std::string(lower)); it != FPlainKeyRates.end()) {
        return it->second;
    }
    for (const auto& [expression, rate] : FRegExRates) {
        if (expression->isMatch(extension)) return rate;
    }
    return CalculationInfos::DEFAULT_RATE;
}

bool TCalculationStrategy::getIsExcluded(const IWin32FindData& data, bool /*checkBaseDirs*/) const {
    // The filter's folder test already covers the excluded folders with a prefix
    // test that ignores case, so the case-sensitive prefix test that checkBaseDirs
    // asks for can add no further folder.
    return getExclusion(data).isExcluded();
}

TExclusion TCalculationStrategy::getExclusion(const IWin32FindData& data) const {
    const std::string& path = data.getFilename();
    const std::string_view folder =
        data.isDirectory() ? std::string_view(path) : Platform::folderOfPath(path);
    // For a link the folder's part is not asked for, since the next step answers LINK whatever it
    // says.
    return getExclusionInFolder(data,
                                data.isReparsePoint() ? TExclusion{} : getFolderExclusion(folder));
}

TExclusion TCalculationStrategy::getFolderExclusion(std::string_view folder) const {
    return folder.empty() ? TExclusion{} : FKuvoOnlineFilter->getFolderExclusion(folder);
}

TExclusion TCalculationStrategy::getExclusionInFolder(const IWin32FindData& data,
                                                      const TExclusion& folderPart) const {
    if (data.isReparsePoint()) return TExclusion::because(Common::eExclusionCause::LINK);
    if (folderPart.isExcluded()) return folderPart;
    // A listed entry's path is its folder followed by its name: the filter then needs
    // not look for the name.
    const std::string& path = data.getFilename();
    const std::string& folder = data.getParent();
    if (path.size() > folder.size() && std::string_view(path).starts_with(folder)) {
        return FKuvoOnlineFilter->getFileExclusionInFolder(
            folder, std::string_view(path).substr(folder.size()));
    }
    return FKuvoOnlineFilter->getFileExclusion(path);
}

std::optional<Common::TListingRules> TCalculationStrategy::getListingRules(
    std::string_view folder, const TExclusion& folderPart) const {
    return Common::TListingRules(folderPart, FKuvoOnlineFilter->getFolderFileRules(folder));
}

IOptional<std::uint64_t> TCalculationStrategy::getCompressedFileSize(
    const IWin32FindData& data) const {
    if (data.isDirectory() || getIsExcluded(data, false)) {
        return TOptional<std::uint64_t>::empty();
    }
    return TOptional<std::uint64_t>::from(estimateCompressedSize(data));
}

std::uint64_t TCalculationStrategy::estimateCompressedSize(const IWin32FindData& data) const {
    // The extension is the name's part from its last dot: one scan from the end,
    // which a delimiter ends.
    const std::string_view path = data.getFilename();
    std::string_view extension;
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == Platform::PATH_DELIMITER) break;
        if (path[i] == '.') {
            extension = path.substr(i);
            break;
        }
    }
    return Common::estimateAtFactor(data.getFilesize(), *getExtensionFactor(extension));
}

std::optional<double> TCalculationStrategy::getExtensionFactor(std::string_view extension) const {
    return getCompressionRate(extension) * CalculationInfos::RATE_FACTOR;
}

eKuvoOnlineUnit TCalculationStrategy::calculateRecommendedUnit(double sizeInBytes) const {
    const double x = sizeInBytes / 1073741824.0;
    // Also catches NaN, which would fail every comparison in the loop and end as KOU_NONE.
    if (std::isnan(x) || x < 3) return Common::KOU_3_GB;
    const double r = std::floor(x + 0.5);
    // Relies on the ascending order. 5.4 GiB rounds to 5 and gets the 5 GB package, 5.5 rounds to
    // 6 and gets 10 GB; from 300.5 on nothing fits.
    for (const eKuvoOnlineUnit unit : Common::KUVO_ONLINE_UNITS) {
        if (static_cast<double>(unit) >= r) return unit;
    }
    return Common::KOU_NONE;
}

IOptional<TCalculationResultsRef> TCalculationStrategy::getFinalResult(
    const IAsyncFileWalkStatus& status) const {
    const auto quendo = status.getQuendoFileSize();
    const auto additional = status.getAdditionalFileSize();
    // The original sums are not checked here, yet get() is called on them below, so a status must
    // offer all four sums or none.
    if (status.isAborted() || !quendo.isPresent() || !additional.isPresent()) {
        return TOptional<TCalculationResultsRef>::empty();
    }
    std::uint64_t total = 0;
    // Added as integers so that an overflow is noticed; a sum of doubles would just lose
    // precision.
    if (__builtin_add_overflow(quendo.get(), additional.get(), &total)) {
        throw Quendo::System::EIntOverflow("Integer overflow");
    }
    const eKuvoOnlineUnit unit = calculateRecommendedUnit(static_cast<double>(total));
    return TOptional<TCalculationResultsRef>::from(
        std::make_shared<const CalculationResults::TCalculationResults>(
            static_cast<double>(quendo.get()),
            static_cast<double>(status.getQuendoOrgFileSize().get()),
            static_cast<double>(additional.get()),
            static_cast<double>(status.getAdditionalOrgFileSize().get()), unit));
}

}  // namespace Quendo::KuvoOnlineCheck::CalculationStrategy
