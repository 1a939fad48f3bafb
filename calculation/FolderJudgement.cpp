#include "calculation/FolderJudgement.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::FolderJudgement {

using Quendo::System::IO::FilesystemWalker::TWin32FindDataWrapper;

namespace {

constexpr std::uint64_t LONG_KEY = std::uint64_t{1} << 63;

// The key of an extension of up to seven bytes: its bytes from the dot on as a
// little-endian number, with its length in the top byte.
std::uint64_t packedKey(std::uint64_t bytes, std::size_t length) {
    return bytes | std::uint64_t{length} << 56;
}

// The extension of name (from its last dot, with it) and its key: an extension of up
// to seven bytes is its own key (packedKey); a longer one is known by its hash with
// the top bit set, and compared in full.
std::uint64_t keyOf(std::string_view name, std::string_view& extension) {
    const std::size_t n = name.size();
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 8) {
            // The last dot among the last eight bytes, found in one word.
            std::uint64_t word;
            std::memcpy(&word, name.data() + n - 8, sizeof word);
            constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7Full;
            const std::uint64_t x = word ^ 0x2E2E2E2E2E2E2E2Eull;
            const std::uint64_t dots = ~(((x & low) + low) | x | low);
            if (dots != 0) {
                const auto first = static_cast<unsigned>(63 - std::countl_zero(dots)) / 8;
                const std::size_t length = 8 - first;
                if (length <= 7) {
                    extension = name.substr(n - length);
                    return packedKey(word >> (8 * first), length);
                }
            }
        }
    }
    if (n < 8 || std::endian::native != std::endian::little) {
        std::uint64_t bytes = 0;
        for (std::size_t i = n, length = 1; i-- > 0 && length <= 7; ++length) {
            const auto c = static_cast<unsigned char>(name[i]);
            bytes = bytes << 8 | c;
            if (c == '.') {
                extension = name.substr(i);
                return packedKey(bytes, length);
            }
        }
    }
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        extension = {};
        return 0;
    }
    // Every dot within seven bytes of the end was found above.
    extension = name.substr(dot);
    std::uint64_t key = 14695981039346656037ull;
    for (const char c : extension) key = (key ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return key | LONG_KEY;
}

bool sameReason(const TExclusion& a, const TExclusion& b) {
    return a.cause == b.cause && a.rule == b.rule && a.ruleIndex == b.ruleIndex &&
           a.excludedFolder == b.excludedFolder;
}

}  // namespace

// The position of the folder's sum for the extension of name, made on its first
// file. Most names meet their extension in its first slot.
inline std::size_t TFolderJudge::extensionOf(TFolderJudgement& judgement, std::string_view name,
                                             const Common::ICalculationStrategy& strategy) {
    std::string_view extension;
    const std::uint64_t key = keyOf(name, extension);
    const TExtensionSlot& entry = FExtensionSlots[slotOf(key)];
    if (entry.folder == FFolder && entry.key == key && (key & LONG_KEY) == 0) return entry.position;
    return lookUpExtension(judgement, key, extension, strategy);
}

std::unique_ptr<TFolderJudgement> TFolderJudge::judge(const TFolderContents& contents,
                                                      const TJudgeSettings& settings,
                                                      const std::atomic<bool>& abort) {
    auto judgement = std::make_unique<TFolderJudgement>();
    if (contents.openError != 0) return judgement;
    const Common::ICalculationStrategy& strategy = *settings.strategy;
    judgement->folderExclusion =
        strategy.getFolderExclusion(Platform::folderOfPath(contents.prefix));
    // Names that the listing vouches for are decided by name; others as paths.
    const std::optional<Common::TListingRules> rules =
        contents.plainNames ? strategy.getListingRules(contents.prefix, judgement->folderExclusion)
                            : std::nullopt;
    FEntry.setFolder(contents.prefix);
    startFolder(strategy);
    // Folders side by side tend to hold as many extensions.
    judgement->extensions.reserve(FLastExtensions);
    for (std::uint32_t index = 0; index < contents.items.size(); ++index) {
        const auto& item = contents.items[index];
        if (item.error != 0 || (item.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (item.attributes & Platform::FILE_ATTRIBUTE_OFFLINE) != 0) {
            continue;
        }
        if (abort.load(std::memory_order_relaxed)) {
            judgement->incomplete = true;
            break;
        }
        judgement->hasFiles = true;
        if (item.linkCount > 1) {
            judgement->linked.push_back(index);
            continue;
        }
        const std::string_view name = contents.name(item);
        bool entrySet = false;
        const auto entry = [&]() -> const TWin32FindDataWrapper& {
            if (!entrySet) FEntry.setEntry(name, item, contents.depth);
            entrySet = true;
            return FEntry;
        };
        const TExclusion exclusion =
            rules ? rules->getExclusion(name, item.attributes)
                  : strategy.getExclusionInFolder(entry(), judgement->folderExclusion);
        ++judgement->files;
        judgement->originalBytes += item.size;
        if (!exclusion.isExcluded()) {
            TExtensionSum& sum = judgement->extensions[extensionOf(*judgement, name, strategy)];
            const std::uint64_t compressed = sum.factor
                                                 ? Common::estimateAtFactor(item.size, *sum.factor)
                                                 : strategy.estimateCompressedSize(entry());
            ++judgement->processed;
            judgement->compressedBytes += compressed;
            sum.originalBytes += item.size;
            sum.compressedBytes += compressed;
        } else if (settings.byExclusion) {
            auto& excluded = judgement->excluded;
            auto it = excluded.begin();
            while (it != excluded.end() && !sameReason(it->exclusion, exclusion)) ++it;
            if (it == excluded.end()) it = excluded.insert(it, {exclusion, {}});
            it->sum.add(item.size);
        }
    }
    FLastExtensions = judgement->extensions.size();
    // The sums by extension were kept for the factors; without byExtension nobody reads them.
    if (!settings.byExtension) judgement->extensions.clear();
    return judgement;
}

// The table's size is a power of two.
std::size_t TFolderJudge::slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) &
           (FExtensionSlots.size() - 1);
}

std::size_t TFolderJudge::freeSlotOf(std::uint64_t key) const {
    std::size_t slot = slotOf(key);
    while (FExtensionSlots[slot].folder != 0) slot = (slot + 1) & (FExtensionSlots.size() - 1);
    return slot;
}

void TFolderJudge::growExtensionSlots() {
    std::vector<TExtensionSlot> old(FExtensionSlots.size() * 2);
    old.swap(FExtensionSlots);
    for (const TExtensionSlot& entry : old) {
        if (entry.folder != 0) FExtensionSlots[freeSlotOf(entry.key)] = entry;
    }
}

void TFolderJudge::startFolder(const Common::ICalculationStrategy& strategy) {
    // The factors are the strategy's; many extensions (numbered ones, say) start
    // the table afresh rather than growing it without end.
    if (++FFolder == 0 || &strategy != FStrategy || FUsedSlots > MOST_EXTENSIONS) {
        std::fill(FExtensionSlots.begin(), FExtensionSlots.end(), TExtensionSlot{});
        FUsedSlots = 0;
        FFolder = 1;
        FStrategy = &strategy;
    }
}

// A slot keeps an extension's factor from the folders before; it tells the
// extension's position when stamped with this folder's number.
std::size_t TFolderJudge::lookUpExtension(TFolderJudgement& judgement, std::uint64_t key,
                                          std::string_view extension,
                                          const Common::ICalculationStrategy& strategy) {
    const bool isLong = (key & LONG_KEY) != 0;
    auto& extensions = judgement.extensions;
    std::size_t slot = slotOf(key);
    for (;; slot = (slot + 1) & (FExtensionSlots.size() - 1)) {
        TExtensionSlot& entry = FExtensionSlots[slot];
        if (entry.folder == 0) break;
        if (entry.key != key) continue;
        if (entry.folder == FFolder) {
            if (!isLong || extensions[entry.position].extension == extension) return entry.position;
            continue;
        }
        // A long extension's hash alone does not tell it: its factor is asked again.
        if (isLong) entry.factor = strategy.getExtensionFactor(extension);
        entry.folder = FFolder;
        entry.position = static_cast<std::uint32_t>(extensions.size());
        extensions.push_back({std::string(extension), entry.factor, 0, 0});
        return entry.position;
    }
    const std::size_t position = extensions.size();
    FExtensionSlots[slot] = {key, strategy.getExtensionFactor(extension), FFolder,
                             static_cast<std::uint32_t>(position)};
    extensions.push_back({std::string(extension), FExtensionSlots[slot].factor, 0, 0});
    // At most three quarters full, so probes stay short and always end.
    if (++FUsedSlots * 4 > FExtensionSlots.size() * 3) growExtensionSlots();
    return position;
}

}  // namespace Quendo::KuvoOnlineCheck::FolderJudgement
