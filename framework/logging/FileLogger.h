#pragma once
// The logger that appends to one named file for its whole life.
//
// A relative file name is taken inside the temporary folder. An existing file is
// continued at its end; a missing one is created, with its folder and the folder's
// missing parents. A file that starts empty gets the UTF-8 byte-order mark first, so
// appending to a file never adds a second one. Entries are collected in a
// 32768-byte buffer that reaches the file when full, on flush and at destruction.
// A file this logger created and never wrote an entry to is deleted at destruction,
// unless it holds entries of another writer by then. Every write goes to the file's
// end, so several loggers or processes sharing the file keep each other's entries.
//
// Only a regular file is written: a pipe, a device, a folder or a link in the
// file's place is refused at once (and reported, OutputProblems.h); the file is
// created for the current user alone.
//
// Errors: none reach the caller. A file that cannot be opened or created gives a
// logger that writes nothing; of a failed write the entries that reached the file
// whole stay and the rest is dropped, so the file ends with a whole entry; the
// first failure after a success is reported.
//
// Thread safety: no lock; the pipeline in front of the logger calls one at a time.
// getLog flushes, so it belongs to the same thread discipline.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/LogEntryFormat.h"
#include "framework/logging/LoggerBase.h"
#include "platform/FileHandle.h"

namespace Quendo::System::Logging::Logging {

// The open file and its write buffer. Never raises but std::bad_alloc.
class TLogFileWriter {
public:
    static constexpr std::size_t BUFFER_SIZE = 32768;

    // Opens or creates path as described above; isOpen tells whether it worked.
    explicit TLogFileWriter(const std::string& path);
    // Flushes; failures are dropped.
    ~TLogFileWriter();
    TLogFileWriter(const TLogFileWriter&) = delete;
    TLogFileWriter& operator=(const TLogFileWriter&) = delete;

    bool isOpen() const noexcept { return FHandle.isValid(); }
    // Whether opening created the file.
    bool createdFile() const noexcept { return FCreated; }
    void write(const std::string& bytes);
    // Writes the buffer at the end of the file. Failed bytes are dropped, so a broken
    // file cannot make the buffer grow.
    void flush() noexcept;
    // Flushes; true when the file holds at most the byte-order mark.
    bool holdsNoEntry() noexcept;

private:
    Quendo::Platform::TFileHandle FHandle;
    // entryEnds: where in bytes the entries end.
    void appendToFile(std::string_view bytes, const std::vector<std::size_t>& entryEnds) noexcept;

    std::string FPath;
    bool FCreated = false;
    bool FWriteFailed = false;
    // The file was empty when opened: the first bytes written get the mark first.
    bool FMarkPending = false;
    std::string FBuffer;
    std::vector<std::size_t> FEntryEnds;
};

// The file path a file logger writes: logFile, or for a relative name the
// temporary folder followed by it, lexically normalised.
std::string fileLoggerPath(const std::string& logFile);

// The content of a log file as text: the bytes without the UTF-8 byte-order mark;
// empty when it cannot be read.
std::string readLogFileText(const std::string& path);

// Deletes path; failures are ignored.
void deleteLogFile(const std::string& path) noexcept;

template <typename TItem>
class TFileLogger : public TLoggerBase<TItem>, public Common::ILoggerInformation {
public:
    // An empty format is replaced by the default format.
    explicit TFileLogger(const std::string& logFile,
                         LogEntryFormat::TLogEntryFormatStrategy<TItem> logEntryFormatStrategy = {})
        : FLogFile(fileLoggerPath(logFile)),
          FLogEntryFormatStrategy(LogEntryFormat::TDefaultLogEntryFormatStrategy<TItem>::orDefault(
              std::move(logEntryFormatStrategy))) {
        auto writer = std::make_unique<TLogFileWriter>(FLogFile);
        if (!writer->isOpen()) return;
        FRemoveLogFile = writer->createdFile();
        FWriter = std::move(writer);
    }

    ~TFileLogger() override {
        if (!FWriter) return;
        const bool remove = FRemoveLogFile && FWriter->holdsNoEntry();
        FWriter.reset();
        if (remove) deleteLogFile(FLogFile);
    }

    const std::string& getFilePath() const noexcept { return FLogFile; }

    void flush() override {
        if (FWriter) FWriter->flush();
    }

    eLOG_LEVEL getLogLevel() const override { return this->getLevel(); }

    // The whole file as text; empty without a file.
    std::string getLog() const override {
        if (!FWriter) return {};
        FWriter->flush();
        return readLogFileText(FLogFile);
    }

protected:
    void handleItem(const TItem& item) override {
        if (!FWriter || !Common::passesLevelFilter(item.getLevel(), this->getLevel())) return;
        try {
            FWriter->write(FLogEntryFormatStrategy(item));
            FRemoveLogFile = false;
        } catch (const std::exception&) {
            // Output problems never reach the pipeline.
        }
    }

    void handleFinalize() override {}

private:
    std::string FLogFile;
    std::unique_ptr<TLogFileWriter> FWriter;
    bool FRemoveLogFile = false;
    LogEntryFormat::TLogEntryFormatStrategy<TItem> FLogEntryFormatStrategy;
};

}  // namespace Quendo::System::Logging::Logging
