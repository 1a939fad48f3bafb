#include "framework/logging/FileLogger.h"

#include <filesystem>

#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/TemporaryFolder.h"

namespace Quendo::System::Logging::Logging {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind(Quendo::Platform::PATH_DELIMITER);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

TLogFileWriter::TLogFileWriter(const std::string& path) {
    std::uint32_t error = 0;
    const std::string folder = folderOf(path);
    if (!folder.empty() &&
        Quendo::Platform::getPathKind(folder) == Quendo::Platform::ePathKind::MISSING &&
        !Quendo::Platform::createFolders(folder, error)) {
        return;
    }
    if (!Quendo::Platform::openOrCreateFile(path, FHandle, FCreated, error)) return;
    if (!FHandle.getSize(FOffset, error)) {
        FHandle.close();
        return;
    }
    FBuffer.reserve(BUFFER_SIZE);
    if (FOffset == 0) FBuffer = UTF8_BOM;
}

TLogFileWriter::~TLogFileWriter() {
    flush();
}

void TLogFileWriter::write(const std::string& bytes) {
    if (FBuffer.size() + bytes.size() > BUFFER_SIZE) flush();
    if (bytes.size() >= BUFFER_SIZE) {
        // Larger than the buffer: straight to the file, in order after what was waiting.
        std::uint32_t error = 0;
        if (FHandle.writeAt(bytes.data(), bytes.size(), FOffset, error)) {
            FOffset += bytes.size();
        }
        return;
    }
    FBuffer += bytes;
}

void TLogFileWriter::flush() noexcept {
    if (FBuffer.empty()) return;
    std::uint32_t error = 0;
    if (FHandle.writeAt(FBuffer.data(), FBuffer.size(), FOffset, error)) {
        FOffset += FBuffer.size();
    }
    FBuffer.clear();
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
    Quendo::Platform::deleteFile(path, error);
}

}  // namespace Quendo::System::Logging::Logging
