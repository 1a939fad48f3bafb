#pragma once
// TURLProvider: how the program asks for a web address. It turns a group member
// into its table key and asks the URL provider service registered in the process's
// service locator (see URLProviderServiceDefault.h).
//
//   getURL(eKundenURL::FAQKuvoOnline)   the address for "KUNDENFAQKUVOONLINE"
//   getURL("KundenKuvoOnline")          the address for a table key, any case
//   getURI(eKundenURL::KUVOOnline)      the same address, parsed (URI.h)
//   getURLStage()                       the table's stage name ("" for production)
//
// Errors (EURLProviderException): "URL provider service failed to resolve" when the
// locator holds no service that implements IURLProviderService; "failed to get URI
// for " + member name + "\r\n" + the parser's text when getURI's address is not a
// URI; a member outside the enumeration (URLProviderCommon.h); and whatever the
// service raises (for the program's service: a missing key or a broken table).
//
// No instances; every operation may be called from any thread.

#include <string>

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
};

}  // namespace Quendo::Communication::Common::URLProvider::Service
