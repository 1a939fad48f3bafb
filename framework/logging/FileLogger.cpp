#include "framework/logging/FileLogger.h"

#include <filesystem>
#include <utility>

#include "framework/lang/Utf8.h"
#include "framework/logging/OutputProblems.h"
#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/TemporaryFolder.h"

namespace Quendo::System::Logging::Logging {

using Quendo::System::Utf8::UTF8_BOM;

TLogFileWriter::TLogFileWriter(const std::string& path) {
    std::uint32_t error = 0;
    const std::string folder(Quendo::Platform::folderWithDelimiter(path));
    if (!folder.empty() &&
        Quendo::Platform::getPathKind(folder) == Quendo::Platform::ePathKind::MISSING &&
        !Quendo::Platform::createFolders(folder, error)) {
        return;
    }
    if (!Quendo::Platform::openOrCreateFile(path, FHandle, FCreated, error)) {
        // A pipe, a device, a folder or a link in the file's place is refused.
        if (error == Quendo::Platform::ERROR_BAD_FILE_TYPE ||
            error == Quendo::Platform::ERROR_CANT_RESOLVE_FILENAME) {
            OutputProblems::reportOutputProblem(OutputProblems::eOutputProblem::FILE_REFUSED, path,
                                                error);
        }
        return;
    }
    FPath = path;
    std::uint64_t size = 0;
    if (!FHandle.getSize(size, error)) {
        FHandle.close();
        return;
    }
    FBuffer.reserve(BUFFER_SIZE);
    FMarkPending = size == 0;
}

TLogFileWriter::~TLogFileWriter() {
    flush();
}

void TLogFileWriter::write(const std::string& bytes) {
    if (FBuffer.size() + bytes.size() > BUFFER_SIZE) flush();
    if (bytes.size() >= BUFFER_SIZE) {
        // Larger than the buffer: straight to the file, in order after what was waiting.
        appendToFile(bytes, {bytes.size()});
        return;
    }
    FBuffer += bytes;
    FEntryEnds.push_back(FBuffer.size());
}

void TLogFileWriter::flush() noexcept {
    if (FBuffer.empty()) return;
    appendToFile(FBuffer, FEntryEnds);
    FBuffer.clear();
    FEntryEnds.clear();
}

// Bytes that cannot be written are lost, and later writes try again (space may have
// been freed meanwhile). Of a write that failed part-way the whole entries stay and
// the piece of the next one is cut off again, unless another writer of the file has
// appended since.
void TLogFileWriter::appendToFile(std::string_view bytes,
                                  const std::vector<std::size_t>& entryEnds) noexcept {
    std::uint32_t error = 0;
    std::uint64_t before = 0;
    if (!FHandle.getSize(before, error)) before = 0;
    std::string_view mark;
    // Only at the very start: another writer of the file may have begun it.
    if (std::exchange(FMarkPending, false) && before == 0) mark = UTF8_BOM;
    if ((mark.empty() || FHandle.append(mark.data(), mark.size(), error)) &&
        FHandle.append(bytes.data(), bytes.size(), error)) {
        FWriteFailed = false;
        return;
    }
    std::uint64_t after = 0;
    std::uint32_t ignored = 0;
    if (FHandle.getSize(after, ignored) && after > before &&
        after <= before + mark.size() + bytes.size()) {
        std::uint64_t kept = 0;
        for (const std::size_t end : entryEnds) {
            if (mark.size() + end <= after - before) kept = mark.size() + end;
        }
        static_cast<void>(FHandle.truncate(before + kept, ignored));
        // Cut back to the empty start: the next bytes get the mark again.
        if (kept == 0 && !mark.empty()) FMarkPending = true;
    }
    if (!std::exchange(FWriteFailed, true)) {
        OutputProblems::reportOutputProblem(OutputProblems::eOutputProblem::WRITE_FAILED, FPath,
                                            error);
    }
}

bool TLogFileWriter::holdsNoEntry() noexcept {
    flush();
    std::uint64_t size = 0;
    std::uint32_t error = 0;
    return FHandle.getSize(size, error) && size <= UTF8_BOM.size();
}

std::string fileLoggerPath(const std::string& logFile) {
    // On Windows an absolute path begins with its drive ("C:\\"), not with a delimiter.
    if (Quendo::Platform::isAbsolutePathText(logFile)) return logFile;
    const std::string combined =
        Quendo::Platform::temporaryFolder() + Quendo::Platform::PATH_DELIMITER + logFile;
    return std::filesystem::path(combined).lexically_normal().string();
}

std::string readLogFileText(const std::string& path) {
    std::string content;
    std::uint32_t error = 0;
    if (!Quendo::Platform::readFileContent(path, content, error)) return {};
    if (content.starts_with(UTF8_BOM)) content.erase(0, UTF8_BOM.size());
    return content;
}

void deleteLogFile(const std::string& path) noexcept {
    std::uint32_t error = 0;
    // An empty log file left behind holds nothing to lose.
    static_cast<void>(Quendo::Platform::deleteFile(path, error));
}

}  // namespace Quendo::System::Logging::Logging
