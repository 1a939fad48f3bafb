/*
 * Turns a filter document from a file, a stream or a string into a filter. File and stream input
 * is first gathered whole as bytes, then decodeText makes UTF-8 of it, and both end in
 * createFilterFromString, which hands the text to TKuvoOnlineFilter::CreateFromJson. A string
 * given directly skips the decoding, so a byte-order mark in it is passed on as it stands.
 */
#include "calculation/filter/KuvoOnlineFilterFactory.h"

#include <cerrno>

#include "calculation/filter/KuvoOnlineFilter.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/lang/Utf8.h"
#include "framework/logging/NullLogger.h"
#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory {

using KuvoOnlineFilter::TKuvoOnlineFilter;
using Quendo::System::EInOutError;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::Logging::NullLogger::orNullLogger;
using Quendo::System::Utf8::utf16ToUtf8;
using Quendo::System::Utf8::UTF8_BOM;

namespace {

// The text of a file or stream as UTF-8, its byte-order mark honoured and removed.
std::string decodeText(const std::string& bytes) {
    const std::string_view view = bytes;
    if (view.starts_with(UTF8_BOM)) return bytes.substr(UTF8_BOM.size());
    if (view.starts_with("\xFF\xFE")) return utf16ToUtf8(view.substr(2), false);
    if (view.starts_with("\xFE\xFF")) return utf16ToUtf8(view.substr(2), true);
    return bytes;
}

}  // namespace

TKuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(TLoggerRef logger)
    : FLogger(orNullLogger(std::move(logger))) {}

std::shared_ptr<IKuvoOnlineFilter> TKuvoOnlineFilterFactory::createFilterFromFile(
    const std::string& jsonFile, const std::string& topDirBase) const {
    std::string bytes;
    std::uint32_t error = 0;
    if (!Quendo::Platform::readFileContent(jsonFile, MAX_FILE_SIZE, bytes, error)) {
        // The code of EFBIG is picked out so that the message can name the limit in whole MiB. The
        // code still travels with the exception, for callers that word their own message.
        if (error == Quendo::Platform::windowsErrorFromErrno(EFBIG)) {
            throw EInOutError("Cannot read file \"" + jsonFile + "\". It is larger than the " +
                                  std::to_string(MAX_FILE_SIZE / (1024 * 1024)) +
                                  " MiB a filter document may have.",
                              error);
        }
        throw EInOutError(
            "Cannot open file \"" + jsonFile + "\". " + Quendo::Platform::systemErrorMessage(error),
            error);
    }
    FLogger->info("filter rules from file " + escapeName(jsonFile));
    return createFilterFromString(decodeText(bytes), topDirBase);
}

std::shared_ptr<IKuvoOnlineFilter> TKuvoOnlineFilterFactory::createFilterFromStream(
    std::istream& jsonStream, const std::string& topDirBase) const {
    const auto unreadable = [] {
        return EInOutError("Cannot read the filter rules stream",
                           Quendo::Platform::ERROR_IO_DEVICE);
    };
    if (jsonStream.fail()) throw unreadable();
    std::string bytes;
    char buffer[8192];
    // The last read usually comes up short and fails, yet its bytes count: of 10000 bytes the
    // first pass takes 8192, the second fails with gcount 1808, the third gets 0 and ends the
    // loop.
    while (jsonStream.read(buffer, sizeof buffer) || jsonStream.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(jsonStream.gcount()));
    }
    // Reaching the end sets the fail bit too, so only bad() tells a real read error here.
    if (jsonStream.bad()) throw unreadable();
    return createFilterFromString(decodeText(bytes), topDirBase);
}

std::shared_ptr<IKuvoOnlineFilter> TKuvoOnlineFilterFactory::createFilterFromString(
    const std::string& jsonString, const std::string& topDirBase) const {
    return TKuvoOnlineFilter::CreateFromJson(jsonString, topDirBase, FLogger);
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory
