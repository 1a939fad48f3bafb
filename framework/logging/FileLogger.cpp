#include "framework/logging/FileLogger.h"

#include <filesystem>

#include "framework/lang/Utf8.h"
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
    if (!Quendo::Platform::openOrCreateFile(path, FHandle, FCreated, error)) return;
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
        appendToFile(bytes);
        return;
    }
    FBuffer += bytes;
}

void TLogFileWriter::flush() noexcept {
    if (FBuffer.empty()) return;
    appendToFile(FBuffer);
    FBuffer.clear();
}

// A log file that cannot be written has nowhere to report it: those bytes are lost,
// and later writes try again (space may have been freed meanwhile).
void TLogFileWriter::appendToFile(std::string_view bytes) noexcept {
    std::uint32_t error = 0;
    if (FMarkPending) {
        FMarkPending = false;
        // Only at the very start: another writer of the file may have begun it.
        std::uint64_t size = 0;
        if (FHandle.getSize(size, error) && size == 0) {
            static_cast<void>(FHandle.append(UTF8_BOM.data(), UTF8_BOM.size(), error));
        }
    }
    static_cast<void>(FHandle.append(bytes.data(), bytes.size(), error));
}

bool TLogFileWriter::holdsNoEntry() noexcept {
    flush();
    std::uint64_t size = 0;
    std::uint32_t error = 0;
    return FHandle.getSize(size, error) && size <= UTF8_BOM.size();
}

std::string fileLoggerPath(const std::string& logFile) {
    if (!logFile.empty() && logFile.front() == Quendo::Platform::PATH_DELIMITER) return logFile;
    const std::string combined = Quendo::Platform::temporaryFolder() + "/" + logFile;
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
