/*
 * Answers --url by resolving one key to its address, or by listing the table in use when the key
 * is empty. Both paths finish the lookup before they write, so a failure leaves standard output
 * empty and goes through failed, which prints the chain of causes and supplies the exit code.
 * Exceptions not derived from std::exception pass through to the caller.
 */
#include "cli/UrlCommand.h"

#include <exception>
#include <memory>

#include "cli/CommandLine.h"
#include "framework/lang/Exceptions.h"
#include "framework/security/ResourceBundleLocator.h"
#include "framework/security/URLProviderService.h"
#include "framework/security/URLResourceBundle.h"

namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand {
namespace {

using Quendo::Communication::Common::URLProvider::Common::findKundenURL;
using Quendo::Communication::Common::URLProvider::ResourceBundle::eURLTableSource;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLResourceBundle;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLTableSource;
using Quendo::Communication::Common::URLProvider::ResourceBundle::URL_RESOURCE_BUNDLE_CLASS;
using Quendo::Communication::Common::URLProvider::Service::TURLProvider;

// text with its "\r\n" line breaks as "\n".
std::string unixLines(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        // Removes just the "\r"; at then points to the "\n", where the search goes on. A "\r"
        // without a "\n" after it stays.
        text.erase(at, 1);
    }
    return text;
}

// The message, then each wrapped cause whose text the messages so far do not
// already hold (the provider's messages carry their causes' texts).
std::string causeChain(const std::exception& e) {
    std::string text = unixLines(e.what());
    const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&e);
    // Each handler sets inner anew, either to the next cause or to null, which is what ends the
    // loop.
    for (std::exception_ptr inner = framework ? framework->getInnerException() : nullptr; inner;) {
        std::string message;
        try {
            // Rethrowing is the way to look inside an exception_ptr. The framework's type must be
            // caught before std::exception, or the walk would stop at the first cause.
            std::rethrow_exception(inner);
        } catch (const Quendo::System::Exception& cause) {
            message = unixLines(cause.getMessage());
            inner = cause.getInnerException();
        } catch (const std::exception& cause) {
            message = unixLines(cause.what());
            inner = nullptr;
        } catch (...) {
            inner = nullptr;
        }
        // With the text "A: B" a cause "B" is skipped, while "C" is added on a new line. An
        // unknown exception type leaves message empty and adds nothing.
        if (!message.empty() && text.find(message) == std::string::npos) text += "\n" + message;
    }
    return text;
}

int failed(std::ostream& err, const std::string& what, const std::exception& e) {
    err << CommandLine::PROGRAM_NAME << ": " << what << ":\n" << causeChain(e) << "\n";
    return EXIT_CODE_URL_FAILED;
}

std::string sourceText(const TURLTableSource& source) {
    switch (source.kind) {
        case eURLTableSource::PROGRAM_FOLDER:
            return "Datei neben dem Programm (" + source.path + ")";
        case eURLTableSource::INSTALLATION_FOLDER:
            return "Datei im Installationsordner (" + source.path + ")";
        case eURLTableSource::BUILT_IN:
            break;
    }
    return "eingebaute Tabelle";
}

int listTable(std::ostream& out, std::ostream& err) {
    std::string listing;
    try {
        const auto bundle = std::dynamic_pointer_cast<TURLResourceBundle>(
            Quendo::Common::ResourceBundle::Locator::locateResourceBundle(
                URL_RESOURCE_BUNDLE_CLASS));
        // A bundle of another type gives a null pointer from the cast; throwing here sends that
        // case through the same error report as a failed lookup.
        if (!bundle) throw Quendo::System::Exception("the URL table is not a TURLResourceBundle");
        listing = "Adresstabelle: " + sourceText(bundle->getSource()) + "\n";
        for (const std::string& key : bundle->getKeys()) {
            const std::string url = bundle->getString(key);
            // A key with an empty address is listed alone, without trailing spaces.
            listing += url.empty() ? key + "\n" : key + "  " + url + "\n";
        }
    } catch (const std::exception& e) {
        return failed(err, "Die Adresstabelle kann nicht gelesen werden", e);
    }
    out << listing << std::flush;
    return EXIT_CODE_URL_OK;
}

}  // namespace

int runUrlCommand(const std::string& key, std::ostream& out, std::ostream& err) {
    if (key.empty()) return listTable(out, err);
    std::string url;
    try {
        const auto member = findKundenURL(key);
        // A key that names no member of the group is passed on as a raw table key, exactly as
        // typed.
        url = member ? TURLProvider::getURL(*member) : TURLProvider::getURL(key);
    } catch (const std::exception& e) {
        return failed(err, "Die Adresse zu »" + key + "« kann nicht ermittelt werden", e);
    }
    out << url << "\n" << std::flush;
    return EXIT_CODE_URL_OK;
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::UrlCommand
