/*
 * Picks the one document that supplies the filter rules and passes it to the factory, as a file on
 * disk or else as embedded text.
 */
#include "calculation/filter/FilterDocument.h"

#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "framework/environment/ApplicationBase.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterDocument {

namespace {
constexpr const char* DOCUMENT_NAME = "kolfilter.json";
}  // namespace

std::string filterDocumentFile() {
    using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
    const auto base = TApplicationBaseMarker::getApplicationBaseUNC();
    if (!base.isPresent() || base.get().empty()) return DOCUMENT_NAME;
    constexpr char DELIMITER = Quendo::Platform::PATH_DELIMITER;
    // No delimiter goes before "tools", so the base folder has to end in one already.
    return base.get() + "tools" + DELIMITER + "Interne Tools" + DELIMITER + DOCUMENT_NAME;
}

std::shared_ptr<IKuvoOnlineFilter> loadFilterRules(const std::string& quendoDir,
                                                   const TLoggerRef& logger) {
    const KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory factory(logger);
    const std::string file = filterDocumentFile();
    // Only a path of kind FILE counts; a folder of that name leads to the embedded document. Once
    // the file is chosen, an exception from reading it goes to the caller, with no fallback to the
    // embedded rules.
    if (Quendo::Platform::getPathKind(file) == Quendo::Platform::ePathKind::FILE) {
        return factory.createFilterFromFile(file, quendoDir);
    }
    const auto embedded = Quendo::Platform::findResource(EMBEDDED_FILTER_RESOURCE);
    if (!embedded) {
        throw EResNotFound(std::string("Resource ") + EMBEDDED_FILTER_RESOURCE + " not found");
    }
    return factory.createFilterFromString(*embedded, quendoDir);
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterDocument
