#pragma once
// The URL table: a resource bundle whose values are the web addresses of the
// program's links, read from a signed token (HS256 JSON web token).
//
// Sources, in this order; the first that yields a table wins:
//   1. the one file "url.*.config" in the program's folder;
//   2. the one file "url.*.config" in "Basis/Config/" below the nearest folder,
//      from the program's folder up to the root, that holds
//      "application.base.marker";
//   3. the embedded resource "URLCONFIG".
// A folder counts as no source when it does not exist, holds no such file or
// several, when the file is empty or cannot be read. A file that is present but
// invalid ends the load with its error: there is no fall-back past a bad table.
// A file larger than MAX_URL_CONFIG_SIZE is refused without being read
// (EResourceBundleException "url config file ... is larger than ... bytes").
//
// The token's payload is a JSON array of objects; the first member of each object
// gives a key and its address (a text). The token is verified with the
// verification secret, which the program keeps only obfuscated (Password.h) and
// recovers for each load. Errors (EResourceBundleException, cause attached):
//   "failed to deobfuscate secret to verify url config signature"
//   "no utf-8 encoding"                         token or payload not UTF-8
//   "failed to verify url config"               the signature does not match
//   "failed to verify url config signature with root cause: " + cause
//                                               malformed token, wrong algorithm
//   "invalid json data"                         payload not an array of objects,
//                                               each with a first member holding a text
//   EMissingResourceException "URLCONFIG resource is missing"
//                                               no file source and no usable resource
// Errors of the marker search (EMarkerFileSearchException) pass through.
//
// Registered with the bundle locator under URL_RESOURCE_BUNDLE_CLASS.
// Thread safety: as TResourceBundle.

#include <cstddef>
#include <string>

#include "framework/security/ResourceBundle.h"

namespace Quendo::Communication::Common::URLProvider::ResourceBundle {

inline constexpr const char* URL_RESOURCE_BUNDLE_CLASS =
    "Quendo.Communication.Common.URLProvider.ResourceBundle.TURLResourceBundle";
inline constexpr const char* URL_CONFIG_RESOURCE = "URLCONFIG";
inline constexpr std::size_t MAX_URL_CONFIG_SIZE = 1024 * 1024;

enum class eURLTableSource { PROGRAM_FOLDER, INSTALLATION_FOLDER, BUILT_IN };

// Where the loaded table came from: the file's path, empty for the resource.
struct TURLTableSource {
    eURLTableSource kind = eURLTableSource::BUILT_IN;
    std::string path;
};

class TURLResourceBundle final : public Quendo::Common::ResourceBundle::Bundle::TResourceBundle {
public:
    // The program's folder is the executable's.
    TURLResourceBundle();
    // Reads from programFolder instead of the executable's folder.
    explicit TURLResourceBundle(std::string programFolder);

    // The source of the table, loading it first when needed.
    TURLTableSource getSource();

protected:
    void loadValues() override;

private:
    // Loads the folder's url.*.config, recording it as a source of kind.
    bool tryLoadFromDirectory(const std::string& folder, eURLTableSource kind);
    bool loadFromToken(const std::string& bytes);

    const std::string FProgramFolder;
    TURLTableSource FSource;  // written while loading, under the bundle's lock
};

}  // namespace Quendo::Communication::Common::URLProvider::ResourceBundle
