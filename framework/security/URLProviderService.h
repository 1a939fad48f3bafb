#pragma once
// TURLProvider: how the program asks for a web address. It turns a group member
// into its table key and asks the URL provider service registered in the process's
// service locator (see URLProviderServiceDefault.h).
//
//   getURL(eKundenURL::FAQKuvoOnline)   the address for "KUNDENFAQKUVOONLINE"
//   getURL("KundenKuvoOnline")          the address for a table key, any case
//   getURI(eKundenURL::KUVOOnline)      the same address, parsed (URI.h)
//   getURLStage()                       the table's stage name ("" for production)
//   getLinkURL(eKundenURL::KUVOOnline)  the address a link may open, or none
//
// Errors (EURLProviderException): "URL provider service failed to resolve" when the
// locator holds no service that implements IURLProviderService; "failed to get URI
// for " + member name + "\r\n" + the parser's text when getURI's address is not a
// URI; a member outside the enumeration (URLProviderCommon.h); and whatever the
// service raises (for the program's service: a missing key or a broken table).
//
// No instances; every operation may be called from any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "framework/security/URI.h"
#include "framework/security/URLProviderCommon.h"

namespace Quendo::Communication::Common::URLProvider::Service {

using Common::eKundenURL;
using Quendo::System::Net::URLClient::TURI;

class TURLProvider {
public:
    TURLProvider() = delete;

    static std::string getURL(eKundenURL identifier);
    static std::string getURL(const std::string& identifier);
    static TURI getURI(eKundenURL identifier);
    static std::string getURLStage();

    // getURL for a link that the desktop's browser is to open. The table is signed,
    // but a browser runs what it is given (javascript:, file:), so only a web
    // address is answered; anything else is refused with a warn-level entry in
    // logger (null: none) naming the key and the escaped address.
    static std::optional<std::string> getLinkURL(
        eKundenURL identifier, const std::shared_ptr<Quendo::System::Logging::Logging::ILogger<
                                   Quendo::System::Logging::Common::TLogItem>>& logger);
};

// Whether url is a web address a browser may open: the scheme http or https (any
// letter case), "//" and a host, and no blank or control character (C0, DEL, C1).
bool isWebAddress(std::string_view url) noexcept;

}  // namespace Quendo::Communication::Common::URLProvider::Service
