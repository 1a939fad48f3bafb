/*
 * Fills the bundle with key and address pairs from the first source that yields a signed table.
 * loadValues tries the program's folder, then the installation's configuration folder, then the
 * embedded resource; all three hand their bytes to loadFromToken, which verifies the token before
 * it reads any entry. Throughout, the result false means that there is nothing here and the next
 * source may be tried, while an exception ends the whole load. FSource is written only after a
 * table was taken over, so it names the source that won.
 */
#include "framework/security/URLResourceBundle.h"

#include <cerrno>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/environment/FileSearch.h"
#include "framework/lang/Utf8.h"
#include "framework/security/JWT.h"
#include "framework/security/Password.h"
#include "framework/security/ResourceBundleLocator.h"
#include "framework/security/Wipe.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Resources.h"
#include "platform/SmallFile.h"

namespace Quendo::Communication::Common::URLProvider::ResourceBundle {

namespace {

using Quendo::Common::ResourceBundle::Common::EMissingResourceException;
using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using Quendo::System::Utils::Encryption::JWT::EJSONWebTokenException;
using Quendo::System::Utils::Encryption::JWT::eJWT_ALGORITHM;
using Quendo::System::Utils::Encryption::JWT::EJWTEncodingException;
using Quendo::System::Utils::Encryption::JWT::TJSONWebToken;
using TStringValue =
    Quendo::Common::ResourceBundle::Bundle::TResourceBundle::TResourceValue<std::string>;

constexpr const char* INVALID_JSON = "invalid json data";
constexpr const char* NO_UTF8 = "no utf-8 encoding";

// Constructed during static initialisation, which makes the class known to the bundle locator
// under its name before anyone asks for it.
const Quendo::Common::ResourceBundle::Locator::TClassRegistration<TURLResourceBundle> registration(
    URL_RESOURCE_BUNDLE_CLASS);

// "url.*.config": the mask's "*" stands for any text, also an empty one.
bool isURLConfigName(std::string_view name) {
    // The length 11 is that of "url." plus ".config". Without it "url.config" with its 10
    // characters would match, since both tests would share the one dot; "url..config" is the
    // shortest name accepted.
    return name.size() >= 11 && name.starts_with("url.") && name.ends_with(".config");
}

// The path of the one url.*.config file at the top level of folder; empty when the
// folder cannot be listed completely or holds none or several. An entry whose
// details cannot be read counts, so that it cannot hide a second table.
std::string singleURLConfigFile(const std::string& folder) {
    using Quendo::Platform::eListResult;
    const std::string listed = Quendo::Platform::withTrailingDelimiter(folder);
    std::uint32_t error = 0;
    const auto listing = Quendo::Platform::systemFileSystem().openListing(listed, error);
    if (!listing) return {};
    std::vector<std::string> found;
    Quendo::Platform::TFindEntry entry;
    for (eListResult result; (result = listing->next(entry, error)) != eListResult::END;) {
        // A listing that breaks off yields no file even if one was already found, because a second
        // one might be among the entries not seen.
        if (result == eListResult::FAILED) return {};
        // The attributes are looked at only for a fully read entry; any other result that reaches
        // this point is treated as a file.
        const bool folderEntry =
            result == eListResult::ENTRY &&
            (entry.attributes & Quendo::Platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!folderEntry && isURLConfigName(entry.name)) found.push_back(listed + entry.name);
    }
    return found.size() == 1 ? found.front() : std::string();
}

}  // namespace

TURLResourceBundle::TURLResourceBundle()
    : TURLResourceBundle(Quendo::System::Windows::ADirectorys::TADirectorys::AGetModulePath()) {}

TURLResourceBundle::TURLResourceBundle(std::string programFolder)
    : FProgramFolder(std::move(programFolder)) {}

TURLTableSource TURLResourceBundle::getSource() {
    // Has to come before FSource is read: a bundle not yet loaded still holds the default,
    // BUILT_IN with an empty path.
    ensureLoaded();
    return FSource;
}

void TURLResourceBundle::loadValues() {
    // With an empty folder there is no starting point for either file source, so only the embedded
    // resource is left.
    if (!FProgramFolder.empty()) {
        if (tryLoadFromDirectory(FProgramFolder, eURLTableSource::PROGRAM_FOLDER)) return;
        using Quendo::Common::Utils::Marker::ApplicationBase::APPLICATION_BASE_MARKER_FILE;
        const auto base = Quendo::Common::Utils::Marker::FileSearch::findMarkerFile(
            FProgramFolder, APPLICATION_BASE_MARKER_FILE,
            std::numeric_limits<std::uint32_t>::max());
        constexpr char SEP = Quendo::Platform::PATH_DELIMITER;
        const std::string configFolder = std::string("Basis") + SEP + "Config" + SEP;
        // The folder is appended without a separator, so the path of the base has to end with one.
        // A base without a usable file falls through to the resource.
        if (base.isPresent() &&
            tryLoadFromDirectory(base.get() + configFolder, eURLTableSource::INSTALLATION_FOLDER)) {
            return;
        }
    }
    const auto resource = Quendo::Platform::findResource(URL_CONFIG_RESOURCE);
    if (resource && loadFromToken(*resource)) {
        FSource = TURLTableSource{eURLTableSource::BUILT_IN, {}};
        return;
    }
    const std::string missing = std::string(URL_CONFIG_RESOURCE) + " resource is missing";
    // Reached with a resource only when it is empty, the one case in which loadFromToken answers
    // false. The lookup itself succeeded then, so no cause is attached, unlike below.
    if (resource) throw EMissingResourceException(missing);
    throw EMissingResourceException(
        missing, std::make_exception_ptr(Quendo::System::Exception(
                     "The specified resource name cannot be found in the image file")));
}

bool TURLResourceBundle::tryLoadFromDirectory(const std::string& folder, eURLTableSource kind) {
    const std::string file = singleURLConfigFile(folder);
    if (file.empty()) return false;
    std::string content;
    std::uint32_t error = 0;
    if (!Quendo::Platform::readSmallFile(file, MAX_URL_CONFIG_SIZE, content, error)) {
        // The size limit is told apart by its error code, EFBIG translated to the platform's
        // numbering. It ends the load, whereas any other read error merely makes the folder count
        // as no source.
        if (error == Quendo::Platform::windowsErrorFromErrno(EFBIG)) {
            throw EResourceBundleException("url config file " + file + " is larger than " +
                                           std::to_string(MAX_URL_CONFIG_SIZE) + " bytes");
        }
        return false;
    }
    if (!loadFromToken(content)) return false;
    FSource = TURLTableSource{kind, file};
    return true;
}

bool TURLResourceBundle::loadFromToken(const std::string& bytes) {
    using Quendo::System::Utils::Encryption::Wipe::TWipeOnExit;
    // Tested first, so that an empty file or resource leads on to the next source instead of
    // failing as a malformed token.
    if (bytes.empty()) return false;
    std::string secret;
    // Declared after secret and before it is filled: destructors run in reverse order, so the
    // guard acts while the string still exists, on a normal return as well as on every exception
    // below.
    const TWipeOnExit wipeSecret(secret);
    try {
        secret = Quendo::Common::Utils::Encryption::Password::deobfuscatePassword(
            KUVO_URL_CONFIG_OBFUSCATED_SECRET, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
            KUVO_URL_CONFIG_DERIVATION_TEXT_2);
    } catch (const std::exception&) {
        throw EResourceBundleException(
            "failed to deobfuscate secret to verify url config signature",
            std::current_exception());
    }
    // Done before the token is parsed, so that the error can carry the offset of the first bad
    // byte, counted from 0 in the whole token.
    const std::size_t invalid = Quendo::System::Utf8::findInvalidUtf8(bytes);
    if (invalid != std::string::npos) {
        throw EResourceBundleException(
            NO_UTF8, std::make_exception_ptr(Quendo::System::Exception(
                         "invalid UTF-8 sequence at byte offset " + std::to_string(invalid))));
    }

    std::string claims;
    try {
        const TJSONWebToken token;
        // The algorithm is given by the caller as HS256 and not taken from the token. The claims
        // are read only after this check has passed.
        if (!token.verify(bytes, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, secret)) {
            throw EResourceBundleException("failed to verify url config");
        }
        claims = token.getClaimsAsJSON(bytes);
    } catch (const EJWTEncodingException&) {
        throw EResourceBundleException(NO_UTF8, std::current_exception());
    } catch (const EJSONWebTokenException& e) {
        throw EResourceBundleException(
            "failed to verify url config signature with root cause: " + e.getMessage(),
            std::current_exception());
    }

    // The ordered variant keeps members as written, which begin() below relies on. From
    // {"B":"x","A":"y"} it takes B; the plain json type sorts its keys and would yield A.
    nlohmann::ordered_json table;
    try {
        table = nlohmann::ordered_json::parse(claims);
    } catch (const nlohmann::json::exception&) {
        throw EResourceBundleException(INVALID_JSON, std::current_exception());
    }
    if (!table.is_array()) throw EResourceBundleException(INVALID_JSON);
    for (const auto& element : table) {
        // The order of the tests matters: begin().value() may be used only once the element is
        // known to be an object with at least one member. An empty array skips the loop and counts
        // as a loaded table without entries.
        if (!element.is_object() || element.empty() || !element.begin().value().is_string()) {
            throw EResourceBundleException(INVALID_JSON);
        }
        addValue(element.begin().key(),
                 std::make_shared<const TStringValue>(element.begin().value().get<std::string>()));
    }
    return true;
}

}  // namespace Quendo::Communication::Common::URLProvider::ResourceBundle

// Named in the library's link options so that every program linking the library
// contains this unit and its registration with the bundle locator.
extern "C" const char kuvo_urlprovider_url_resource_bundle_unit = 0;
