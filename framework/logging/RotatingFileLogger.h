#pragma once
// The logger that writes a series of files: a rotation strategy decides which item
// starts a new file, a next-file strategy opens that file, and entries are collected
// in a fixed buffer that is written to the current file at the tracked offset.
//
// - A new, empty file begins with the encoding's byte-order mark (EF BB BF for
//   UTF-8); a file that already holds bytes is continued at its end.
// - The buffer reaches the file when it is full, on flush, before a new file is
//   started and at destruction. Of a write that fails part-way the whole entries
//   that reached the file stay; the rest is cut off the file again and stays in the
//   buffer, and the next flush writes it again at the same offset. While the buffer
//   cannot be emptied (no file, a full disk) at most one buffer of bytes is held
//   and further items are dropped whole, so the file always ends with a whole
//   entry. The first failure after a success is reported (OutputProblems.h). Bytes
//   still waiting when a new file starts are dropped.
// - TDateLogRotationRequiredStrategy starts a new file each day or each month.
//
// Errors: output problems never raise (no file, failed writes, an encoding that
// fails); an exception from the format strategy reaches the caller.
//
// Thread safety: none of the loggers locks; the pipeline in front of them (the
// asynchronous logger) calls one at a time. A date rotation strategy keeps state
// and belongs to one logger.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/lang/Utf8.h"
#include "framework/logging/Common.h"
#include "framework/logging/LogEntryFormat.h"
#include "framework/logging/LoggerBase.h"
#include "framework/logging/OutputProblems.h"
#include "platform/FileHandle.h"

namespace Quendo::System::Logging::RotatingFileLogger {

using Common::eLOG_ROTATION;
using Common::TDateTime;
using LogEntryFormat::TDefaultLogEntryFormatStrategy;
using LogEntryFormat::TLogEntryFormatStrategy;
using Quendo::Platform::TFileHandle;

// True when the item must start a new file.
template <typename TItem>
using TLogRotationRequiredStrategy = std::function<bool(const TItem&)>;
// The handle of the next file for the item that starts it; the invalid handle when
// none could be opened.
template <typename TItem>
using TNextLogFileStrategy = std::function<TFileHandle(const TItem&)>;

// How entry texts become file bytes.
class ITextEncoding {
public:
    virtual ~ITextEncoding() = default;
    // The byte-order mark a new file starts with (may be empty).
    virtual std::string getPreamble() const = 0;
    // The bytes of text (UTF-8). May raise when the text cannot be encoded.
    virtual std::string encode(const std::string& text) const = 0;
};

// UTF-8: the text's bytes unchanged, so bytes that are not valid UTF-8 (names of
// odd files) are written as they are.
class TUTF8Encoding final : public ITextEncoding {
public:
    std::string getPreamble() const override { return std::string(Quendo::System::Utf8::UTF8_BOM); }
    std::string encode(const std::string& text) const override { return text; }
};

// The rotation decision for rotationType, keeping the start of the current period
// in periodStart and whether a first item was seen in init:
// - the first item always starts a file; the period starts at its day (daily) or
//   the first day of its month (monthly), midnight;
// - an item before the period start (the clock was set back) never does;
// - daily: an item at least one whole day after the period start does;
// - monthly: an item at least one month of 30.4375 days after the period start
//   does, when it lies in a later calendar month;
// - never for LOG_ROTATION_NONE, nor for timestamps that are no valid dates.
bool decideDateRotation(eLOG_ROTATION rotationType, TDateTime timestamp, bool& init,
                        TDateTime& periodStart) noexcept;

// A new file each day or each month (or only for the first item). Not copyable:
// its period belongs to one logger, so a logger gets it through Create.
template <typename TItem>
class TDateLogRotationRequiredStrategy {
public:
    explicit TDateLogRotationRequiredStrategy(eLOG_ROTATION logRotationType)
        : FLogRotationType(logRotationType) {}
    TDateLogRotationRequiredStrategy(const TDateLogRotationRequiredStrategy&) = delete;
    TDateLogRotationRequiredStrategy& operator=(const TDateLogRotationRequiredStrategy&) = delete;

    // A strategy over one new instance; copies of the function share its state.
    static TLogRotationRequiredStrategy<TItem> Create(eLOG_ROTATION logRotationType) {
        auto strategy = std::make_shared<TDateLogRotationRequiredStrategy>(logRotationType);
        return [strategy](const TItem& item) { return strategy->Invoke(item); };
    }

    bool Invoke(const TItem& item) {
        return decideDateRotation(FLogRotationType, item.getTimestamp(), FInit,
                                  FCurrentRelativeTimestamp);
    }
    bool operator()(const TItem& item) { return Invoke(item); }

private:
    eLOG_ROTATION FLogRotationType;
    bool FInit = false;
    TDateTime FCurrentRelativeTimestamp = 0;
};

inline constexpr std::uint32_t DEFAULT_BUFFER_SIZE = 8192;

template <typename TItem>
class TRotatingFileLogger : public Logging::TLoggerBase<TItem> {
public:
    // Empty strategies are replaced: rotation by "the first item only", next file by
    // "no file", format by the default format; a null encoding by UTF-8. The buffer
    // is at least large enough for the encoding's byte-order mark (and one byte).
    TRotatingFileLogger(TLogRotationRequiredStrategy<TItem> logRotationRequiredStrategy,
                        TNextLogFileStrategy<TItem> nextLogFileStrategy,
                        TLogEntryFormatStrategy<TItem> logEntryFormatStrategy = {},
                        std::uint32_t bufferSize = DEFAULT_BUFFER_SIZE,
                        std::shared_ptr<const ITextEncoding> encoding = nullptr)
        : FEncoding(encoding ? std::move(encoding) : std::make_shared<TUTF8Encoding>()),
          FLogRotationRequiredStrategy(std::move(logRotationRequiredStrategy)),
          FNextLogFileStrategy(std::move(nextLogFileStrategy)),
          FLogEntryFormatStrategy(
              TDefaultLogEntryFormatStrategy<TItem>::orDefault(std::move(logEntryFormatStrategy))) {
        FPreamble = FEncoding->getPreamble();
        FBufferSize =
            std::max<std::uint32_t>({bufferSize, static_cast<std::uint32_t>(FPreamble.size()), 1U});
        FBuffer.resize(FBufferSize);
        if (!FLogRotationRequiredStrategy) {
            FLogRotationRequiredStrategy = [first = true](const TItem&) mutable {
                return std::exchange(first, false);
            };
        }
        if (!FNextLogFileStrategy) {
            FNextLogFileStrategy = [](const TItem&) { return TFileHandle(); };
        }
    }

    ~TRotatingFileLogger() override { flush(); }

    // Writes the waiting bytes at the write offset; on success they leave the buffer.
    void flush() override {
        if (FBufferIdx == 0 || !FFileHandle.isValid()) return;
        std::uint32_t error = 0;
        if (FFileHandle.writeAt(FBuffer.data(), FBufferIdx, FWriteOffset, error)) {
            FWriteOffset += FBufferIdx;
            FBufferIdx = 0;
            FEntryEnds.clear();
            FWriteFailed = false;
            return;
        }
        keepWrittenEntries();
        if (!std::exchange(FWriteFailed, true)) {
            OutputProblems::reportOutputProblem(OutputProblems::eOutputProblem::WRITE_FAILED, {},
                                                error);
        }
    }

protected:
    void handleItem(const TItem& item) override {
        if (!Common::passesLevelFilter(item.getLevel(), this->getLevel())) return;
        if (FLogRotationRequiredStrategy(item)) startNextFile(item);
        const std::string bytes = encodeOrNothing(FLogEntryFormatStrategy(item));
        const std::uint64_t itemStart = FWriteOffset + FBufferIdx;
        std::size_t placed = 0;
        while (placed < bytes.size()) {
            const std::size_t piece =
                std::min<std::size_t>(FBufferSize - FBufferIdx, bytes.size() - placed);
            std::memcpy(FBuffer.data() + FBufferIdx, bytes.data() + placed, piece);
            FBufferIdx += static_cast<std::uint32_t>(piece);
            placed += piece;
            if (FBufferIdx == FBufferSize) {
                flush();
                if (FBufferIdx == FBufferSize) {  // the write failed: the item is dropped whole
                    dropFrom(itemStart);
                    return;
                }
            }
        }
        FEntryEnds.push_back(FBufferIdx);
    }

    void handleFinalize() override {}

private:
    void startNextFile(const TItem& item) {
        flush();
        FFileHandle.close();
        try {
            FFileHandle = FNextLogFileStrategy(item);
        } catch (const std::exception&) {
            // No file: the logger holds one buffer and drops the rest until the next.
            FFileHandle = TFileHandle();
        }
        std::uint64_t size = 0;
        std::uint32_t error = 0;
        const bool sizeKnown = FFileHandle.getSize(size, error);
        FBufferIdx = 0;
        FEntryEnds.clear();
        // A file that already holds bytes is continued, never overwritten.
        FWriteOffset = sizeKnown ? size : 0;
        if (sizeKnown && size == 0) {
            std::memcpy(FBuffer.data(), FPreamble.data(), FPreamble.size());
            FBufferIdx = static_cast<std::uint32_t>(FPreamble.size());
        }
    }

    // Forgets every byte from the file position start on, in the buffer and, when
    // pieces of them were written already, in the file.
    void dropFrom(std::uint64_t start) {
        if (start >= FWriteOffset) {
            FBufferIdx = static_cast<std::uint32_t>(start - FWriteOffset);
            return;
        }
        std::uint32_t error = 0;
        if (FFileHandle.truncate(start, error)) FWriteOffset = start;
        FBufferIdx = 0;
        FEntryEnds.clear();
    }

    // After a write that failed part-way: the whole entries that reached the file
    // stay there and leave the buffer, the piece of the next one is cut off.
    void keepWrittenEntries() {
        std::uint64_t size = 0;
        std::uint32_t error = 0;
        std::uint32_t kept = 0;
        if (FFileHandle.getSize(size, error) && size > FWriteOffset) {
            const std::uint64_t written = std::min<std::uint64_t>(size - FWriteOffset, FBufferIdx);
            for (const std::uint32_t end : FEntryEnds) {
                if (end <= written) kept = end;
            }
        }
        if (!FFileHandle.truncate(FWriteOffset + kept, error)) return;
        std::memmove(FBuffer.data(), FBuffer.data() + kept, FBufferIdx - kept);
        FBufferIdx -= kept;
        FWriteOffset += kept;
        std::erase_if(FEntryEnds, [kept](std::uint32_t end) { return end <= kept; });
        for (std::uint32_t& end : FEntryEnds) end -= kept;
    }

    std::string encodeOrNothing(const std::string& text) const {
        try {
            return FEncoding->encode(text);
        } catch (const std::exception&) {
            return {};
        }
    }

    TFileHandle FFileHandle;
    std::uint64_t FWriteOffset = 0;
    std::uint32_t FBufferSize = 0;
    std::uint32_t FBufferIdx = 0;
    // Where the entries that lie whole in the buffer end.
    std::vector<std::uint32_t> FEntryEnds;
    // The last write failed (reported once until a write succeeds again).
    bool FWriteFailed = false;
    std::vector<unsigned char> FBuffer;
    std::shared_ptr<const ITextEncoding> FEncoding;
    std::string FPreamble;
    TLogRotationRequiredStrategy<TItem> FLogRotationRequiredStrategy;
    TNextLogFileStrategy<TItem> FNextLogFileStrategy;
    TLogEntryFormatStrategy<TItem> FLogEntryFormatStrategy;
};

}  // namespace Quendo::System::Logging::RotatingFileLogger
