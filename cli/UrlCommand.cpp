/*
 * Looks up one address by its key, or lists the whole address table, and writes the answer as text
 * or JSON. runUrlCommand takes the listing path for an empty key and otherwise asks TURLProvider.
 * Either path collects its answer before touching out, so a failed lookup writes to err alone.
 * Errors meet in failed, which walks the chain of wrapped exceptions twice: once for a German
 * reason, once for the original messages.
 */
#include "cli/UrlCommand.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ReportJson.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/security/ResourceBundleCommon.h"
#include "framework/security/ResourceBundleLocator.h"
#include "framework/security/URLProviderService.h"
#include "framework/security/URLResourceBundle.h"

namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand {
namespace {

using Quendo::Common::ResourceBundle::Common::EMissingResourceException;
using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using Quendo::Communication::Common::URLProvider::Common::findKundenURL;
using Quendo::Communication::Common::URLProvider::ResourceBundle::eURLTableSource;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLResourceBundle;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLTableSource;
using Quendo::Communication::Common::URLProvider::ResourceBundle::URL_RESOURCE_BUNDLE_CLASS;
using Quendo::Communication::Common::URLProvider::Service::TURLProvider;
using Quendo::System::DisplayText::escapeName;
using Json = nlohmann::ordered_json;

// Calls visit for e and then for each exception it wraps, innermost last.
void forEachCause(const std::exception& e,
                  const std::function<void(const std::exception&)>& visit) {
    visit(e);
    const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&e);
    // An exception_ptr can only be examined by rethrowing it, so each round throws the next cause
    // and catches it again. Inner exceptions are known only to Quendo::System::Exception; at any
    // other type the chain ends.
    for (std::exception_ptr inner = framework ? framework->getInnerException() : nullptr; inner;) {
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception& cause) {
            visit(cause);
            framework = dynamic_cast<const Quendo::System::Exception*>(&cause);
            inner = framework ? framework->getInnerException() : nullptr;
        } catch (...) {
            // Something not derived from std::exception cannot be visited. Clearing inner ends the
            // loop, which would otherwise rethrow the same object forever.
            inner = nullptr;
        }
    }
}

// The lines of every message in the chain of e, each line once: a line that an
// earlier one already holds is left out (the provider's messages carry the texts
// of their causes).
std::vector<std::string> causeLines(const std::exception& e) {
    std::vector<std::string> lines;
    forEachCause(e, [&lines](const std::exception& cause) {
        const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&cause);
        std::istringstream text(framework ? framework->getMessage() : std::string(cause.what()));
        for (std::string line; std::getline(text, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            // The search works in one direction: after "open failed: no access" a later "no
            // access" is dropped, but in the reverse order both lines stay.
            const bool known = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(line) != std::string::npos;
            });
            // The test for an empty line matters while lines is still empty; later an empty text
            // is found in any earlier line anyway.
            if (!line.empty() && !known) lines.push_back(line);
        }
    });
    return lines;
}

// Why the lookup failed, in German, from the resource bundle errors of the chain.
std::string reasonText(const std::exception& e) {
    // Stands when nothing in the chain is recognised, for example for a plain std::exception.
    std::string reason = "Die Adresstabelle ist fehlerhaft.";
    bool decided = false;
    forEachCause(e, [&](const std::exception& cause) {
        // The outermost match wins. forEachCause cannot be stopped early, so the remaining visits
        // return at once.
        if (decided) return;
        if (const auto* missing = dynamic_cast<const EMissingResourceException*>(&cause)) {
            // The two cases share one exception type and differ only in the start of the message.
            // If the thrower's wording changes, a missing entry is reported as a missing table;
            // the signature case below likewise hangs on its exact text.
            reason = missing->getMessage().starts_with("unknown resource value")
                         ? "Die Adresstabelle hat keinen solchen Eintrag."
                         : "Es gibt keine Adresstabelle.";
            decided = true;
        } else if (const auto* bundle = dynamic_cast<const EResourceBundleException*>(&cause);
                   bundle && bundle->getMessage() == "failed to verify url config") {
            reason = "Die Signatur der Adresstabelle ist ungültig.";
            decided = true;
        }
    });
    return reason;
}

// Puts the German reason first and the causes below it, each line with the program's name, and
// writes them in one insertion. Its return value is meant to be passed on as the exit code.
int failed(std::ostream& err, const std::string& what, const std::exception& e) {
    const std::string prefix = std::string(CommandLine::PROGRAM_NAME) + ": ";
    std::string text = prefix + what + ": " + reasonText(e) + "\n";
    for (const std::string& line : causeLines(e))
        text += prefix + "Ursache: " + escapeName(line) + "\n";
    err << text << std::flush;
    return EXIT_CODE_URL_FAILED;
}

// The built-in table has no file, so its text names no path; sourceJson writes null there.
std::string sourceText(const TURLTableSource& source) {
    switch (source.kind) {
        case eURLTableSource::PROGRAM_FOLDER:
            return "Datei neben dem Programm (" + escapeName(source.path) + ")";
        case eURLTableSource::INSTALLATION_FOLDER:
            return "Datei im Installationsordner (" + escapeName(source.path) + ")";
        case eURLTableSource::BUILT_IN:
            break;
    }
    return "eingebaute Tabelle";
}

Json sourceJson(const TURLTableSource& source) {
    switch (source.kind) {
        case eURLTableSource::PROGRAM_FOLDER:
        case eURLTableSource::INSTALLATION_FOLDER: {
            Json json = {{"kind", source.kind == eURLTableSource::PROGRAM_FOLDER
                                      ? "programFolder"
                                      : "installationFolder"}};
            ReportJson::addName(json, "path", source.path);
            return json;
        }
        case eURLTableSource::BUILT_IN:
            break;
    }
    // "path" is kept as null so that scripts find the same two members for each kind of source.
    return {{"kind", "builtIn"}, {"path", nullptr}};
}

// Shared by the single lookup and the listing, so an entry looks the same in both.
Json entryJson(const std::string& key, const std::string& url) {
    Json json;
    ReportJson::addName(json, "key", key);
    ReportJson::addName(json, "url", url);
    return json;
}

int listTable(bool json, std::ostream& out, std::ostream& err) {
    std::string listing;
    try {
        const auto bundle = std::dynamic_pointer_cast<TURLResourceBundle>(
            Quendo::Common::ResourceBundle::Locator::locateResourceBundle(
                URL_RESOURCE_BUNDLE_CLASS));
        // Also reached when the cast fails because another kind of bundle was located. Throwing
        // here sends the case through the same handler as a failed read.
        if (!bundle) throw Quendo::System::Exception("the URL table is not a TURLResourceBundle");
        Json entries = Json::array();
        // The text listing is built in either mode and replaced by the JSON further down.
        listing = "Adresstabelle: " + sourceText(bundle->getSource()) + "\n";
        for (const std::string& key : bundle->getKeys()) {
            const std::string url = bundle->getString(key);
            entries.push_back(entryJson(key, url));
            // A key with an empty address stands alone on its line, without trailing blanks.
            listing += escapeName(key) + (url.empty() ? "" : "  " + escapeName(url)) + "\n";
        }
        if (json) {
            listing = ReportJson::dumpJson(
                {{"source", sourceJson(bundle->getSource())}, {"entries", std::move(entries)}});
        }
    } catch (const std::exception& e) {
        return failed(err, "Die Adresstabelle kann nicht gelesen werden", e);
    }
    // Reached only after every key was read, so an error halfway leaves no partial table on out.
    out << listing << std::flush;
    return EXIT_CODE_URL_OK;
}

}  // namespace

int runUrlCommand(const std::string& key, bool json, std::ostream& out, std::ostream& err) {
    if (key.empty()) return listTable(json, out, err);
    std::string url;
    try {
        const auto member = findKundenURL(key);
        // A key that findKundenURL knows is looked up through the member it returns, any other
        // through the key's text, so entries without such a member can be asked for too.
        url = member ? TURLProvider::getURL(*member) : TURLProvider::getURL(key);
    } catch (const std::exception& e) {
        return failed(err, "Die Adresse zu »" + escapeName(key) + "« kann nicht ermittelt werden",
                      e);
    }
    // Stands outside the try block, so trouble while writing is not reported as a failed lookup.
    out << (json ? ReportJson::dumpJson(entryJson(key, url)) : escapeName(url) + "\n")
        << std::flush;
    return EXIT_CODE_URL_OK;
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand
