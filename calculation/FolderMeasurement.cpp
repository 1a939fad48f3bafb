/*
 * Walks folders with a visitor that adds up file sizes, and fills in the sizes that a calculation
 * left open. Both functions read the same abort flag; a stopped walk yields no sum, so its folder
 * stays unmeasured and can be measured again.
 */
#include "calculation/FolderMeasurement.h"

#include <memory>

#include "framework/io/FilesystemWalker.h"

namespace Quendo::KuvoOnlineCheck::FolderMeasurement {

namespace FW = Quendo::System::IO::FilesystemWalker;

std::optional<TFileSum> measureFolder(const std::string& folder, const std::atomic<bool>& abort,
                                      const Platform::IFileSystem& fs) {
    TFileSum sum;
    const auto stopOr = [&abort](FW::eFILE_VISIT_RESULT result) {
        return abort ? FW::FILE_VISIT_RESULT_TERMINATE : result;
    };
    // The callbacks hold references to sum and abort, so the visitor must not be used after this
    // call.
    auto visitor = std::make_shared<FW::TAnonymousFileVisitor>(
        FW::DEPTH_UNLIMITED, false,
        [&](const FW::IWin32FindData& data) {
            sum.add(data.getFilesize());
            return stopOr(FW::FILE_VISIT_RESULT_CONTINUE);
        },
        [&](const FW::IWin32FindData& data) {
            return stopOr(data.isReparsePoint() ? FW::FILE_VISIT_RESULT_SKIP_SUBTREE
                                                : FW::FILE_VISIT_RESULT_CONTINUE);
        },
        [&](const std::string&, std::uint32_t) { return stopOr(FW::FILE_VISIT_RESULT_CONTINUE); });
    if (abort) return std::nullopt;
    FW::TFilesystemWalker::walkFileTree(folder, visitor, fs);
    // A terminated walk leaves a partial sum, which must not pass for the folder's size.
    if (abort) return std::nullopt;
    return sum;
}

TCalculationDetails measureExcludedFolders(TCalculationDetails details,
                                           const std::atomic<bool>& abort,
                                           const Platform::IFileSystem& fs) {
    for (auto& folder : details.excludedFolders) {
        if (abort) break;
        // Folders walked during the calculation already have a size, even if zero, and are
        // skipped.
        if (!folder.size) folder.size = measureFolder(folder.path, abort, fs);
    }
    CalculationDetails::sortExcludedFolders(details.excludedFolders);
    return details;
}

}  // namespace Quendo::KuvoOnlineCheck::FolderMeasurement
