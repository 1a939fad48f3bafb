/*
 * Keeps the file counts, byte sums and end state of a size calculation as values set by a
 * constructor and then only read through the getters. The counts and flags come back as stored,
 * while the four sums pass through one private helper that wraps them as optionals.
 */
#pragma once
// The immutable progress snapshot of a calculation.

#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::Common {

class TAsyncFileWalkStatus final : public IAsyncFileWalkStatus {
public:
    // The sizes come in pairs, compressed before original, and share one type, so swapped
    // arguments would compile unnoticed.
    TAsyncFileWalkStatus(std::uint32_t currentFilesProcessed, std::uint32_t totalFilesExamined,
                         std::uint64_t quendoFileSize, std::uint64_t quendoOrgFileSize,
                         std::uint64_t additionalFileSize, std::uint64_t additionalOrgFileSize,
                         bool isFinished, bool isAborted);
    // A calculation that broke down: finished and aborted, sizes 0, with the reason.
    TAsyncFileWalkStatus(std::uint32_t currentFilesProcessed, std::uint32_t totalFilesExamined,
                         std::string abortReason);

    std::uint32_t getCurrentFilesProcessed() const override { return FCurrentFilesProcessed; }
    std::uint32_t getTotalFilesExamined() const override { return FTotalFilesExamined; }
    bool isFinished() const override { return FIsFinished; }
    bool isAborted() const override { return FIsAborted; }
    // The reference points into this object, so a caller must keep the snapshot alive while using
    // the text.
    const std::string& getAbortReason() const override { return FAbortReason; }
    IOptional<std::uint64_t> getQuendoFileSize() const override { return size(FQuendoFileSize); }
    IOptional<std::uint64_t> getQuendoOrgFileSize() const override {
        return size(FQuendoOrgFileSize);
    }
    IOptional<std::uint64_t> getAdditionalFileSize() const override {
        return size(FAdditionalFileSize);
    }
    IOptional<std::uint64_t> getAdditionalOrgFileSize() const override {
        return size(FAdditionalOrgFileSize);
    }

private:
    // The one place that settles whether a sum is present. getFinalResult checks just the two
    // compressed sums before reading all four, so the answer must not differ from sum to sum.
    IOptional<std::uint64_t> size(std::uint64_t value) const;

    std::uint32_t FCurrentFilesProcessed;
    std::uint32_t FTotalFilesExamined;
    std::uint64_t FQuendoFileSize;
    std::uint64_t FQuendoOrgFileSize;
    std::uint64_t FAdditionalFileSize;
    std::uint64_t FAdditionalOrgFileSize;
    bool FIsFinished;
    bool FIsAborted;
    std::string FAbortReason;
};

}  // namespace Quendo::KuvoOnlineCheck::Common
