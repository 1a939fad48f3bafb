/*
 * Fills in one snapshot of a file walk and decides when a byte sum may be handed out: a partial
 * sum is withheld, not shown as a total.
 */
#include "calculation/AsyncFileWalkStatus.h"

namespace Quendo::KuvoOnlineCheck::Common {

using Quendo::System::Lang::Functional::Monads::TOptional;

TAsyncFileWalkStatus::TAsyncFileWalkStatus(
    std::uint32_t currentFilesProcessed, std::uint32_t totalFilesExamined,
    std::uint64_t quendoFileSize, std::uint64_t quendoOrgFileSize, std::uint64_t additionalFileSize,
    std::uint64_t additionalOrgFileSize, bool isFinished, bool isAborted)
    : FCurrentFilesProcessed(currentFilesProcessed),
      FTotalFilesExamined(totalFilesExamined),
      FQuendoFileSize(quendoFileSize),
      FQuendoOrgFileSize(quendoOrgFileSize),
      FAdditionalFileSize(additionalFileSize),
      FAdditionalOrgFileSize(additionalOrgFileSize),
      FIsFinished(isFinished),
      FIsAborted(isAborted) {}

// Broken-down walk: finished and aborted are both set, so size() yields empty and the four zero
// sums never pass for measured ones.
TAsyncFileWalkStatus::TAsyncFileWalkStatus(std::uint32_t currentFilesProcessed,
                                           std::uint32_t totalFilesExamined,
                                           std::string abortReason)
    : TAsyncFileWalkStatus(currentFilesProcessed, totalFilesExamined, 0, 0, 0, 0, true, true) {
    // Assigned in the body because a delegating constructor cannot also initialise members.
    FAbortReason = std::move(abortReason);
}

IOptional<std::uint64_t> TAsyncFileWalkStatus::size(std::uint64_t value) const {
    // Finished alone is not enough, as an aborted walk can be finished too.
    if (!FIsFinished || FIsAborted) return TOptional<std::uint64_t>::empty();
    // A value of 0 here is a real result, distinct from empty.
    return TOptional<std::uint64_t>::from(value);
}

}  // namespace Quendo::KuvoOnlineCheck::Common
