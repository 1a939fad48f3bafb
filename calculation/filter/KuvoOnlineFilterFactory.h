#pragma once
// Builds filters from a filter document in a file, a stream or a string.
//
// Files and streams are read to their end as text: a byte-order mark for UTF-8,
// UTF-16 LE or UTF-16 BE is honoured, text without one is taken as UTF-8.
// Errors: Quendo::System::EInOutError with the system's code for a file that cannot be
// read, is larger than MAX_FILE_SIZE (the code of EFBIG) or is a device or socket
// (ERROR_BAD_FILE_TYPE; a pipe is read), and with ERROR_IO_DEVICE
// for a stream that has failed already or fails while it is read; besides those the
// errors of TKuvoOnlineFilter::CreateFromJson (KuvoOnlineFilter.h). No filter is made then.
// Without a logger (an empty pointer), messages go to a null logger; the filters are
// given the same logger.
//
// Stateless apart from the logger; may be used from any thread.

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include "calculation/filter/FilterItem.h"
#include "calculation/filter/Interfaces.h"
#include "platform/FileContent.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory {

using FilterItem::TLoggerRef;
using Interfaces::IKuvoOnlineFilter;
using Interfaces::IKuvoOnlineFilterFactory;

class TKuvoOnlineFilterFactory final : public IKuvoOnlineFilterFactory {
public:
    // A user-given file may be an endless pipe; real documents are far smaller.
    static constexpr std::size_t MAX_FILE_SIZE = Quendo::Platform::MAX_DOCUMENT_SIZE;

    explicit TKuvoOnlineFilterFactory(TLoggerRef logger);

    std::shared_ptr<IKuvoOnlineFilter> createFilterFromFile(
        const std::string& jsonFile, const std::string& topDirBase) const override;
    std::shared_ptr<IKuvoOnlineFilter> createFilterFromString(
        const std::string& jsonString, const std::string& topDirBase) const override;
    std::shared_ptr<IKuvoOnlineFilter> createFilterFromStream(
        std::istream& jsonStream, const std::string& topDirBase) const override;

private:
    TLoggerRef FLogger;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory
