#pragma once
// Where the filter rules of a calculation come from: the document
// "tools/Interne Tools/kolfilter.json" below the application base folder (without a
// base folder, "kolfilter.json" in the working folder) when it exists, else the
// document embedded in the program (resource KOLFILTER_JSON_FILE).
//
// Safe from any thread.

#include <memory>
#include <string>

#include "calculation/filter/FilterItem.h"
#include "calculation/filter/Interfaces.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterDocument {

using FilterItem::TLoggerRef;
using Interfaces::IKuvoOnlineFilter;

inline constexpr const char* EMBEDDED_FILTER_RESOURCE = "KOLFILTER_JSON_FILE";

// The program lacks its embedded document.
QUENDO_DECLARE_EXCEPTION(EResNotFound, Quendo::System::Exception);

// The document file that takes precedence over the embedded one, whether or not it
// exists.
std::string filterDocumentFile();

// The filter rules for quendoDir from the document that applies. Errors: those of
// the filter factory for a file or document that cannot be read or used, and
// EResNotFound "Resource KOLFILTER_JSON_FILE not found" without an embedded document.
std::shared_ptr<IKuvoOnlineFilter> loadFilterRules(const std::string& quendoDir,
                                                   const TLoggerRef& logger);

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::FilterDocument
