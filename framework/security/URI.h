#pragma once
// A parsed URI (RFC 3986, the "URI" production: a scheme is required), read by a
// strict parser of the RFC's grammar of its own (no URI library is at hand for
// every system the program is built for).
//
// The components are answered as they stand in the text (no percent-decoding, no
// normalisation); an absent component is empty. The host of an IP literal is
// answered without its brackets. getPort answers -1 when the URI names no port.
//
// Errors: text that is not a URI raises EURIException "Malformed URI: " + the text
// + " (at character N)" (N counted from 1: the first character that no rule of the
// grammar takes); a URI reference without scheme "Malformed URI: "
// + the text + " (no scheme)".
//
// Immutable after construction; may be shared between threads.

#include <string>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Net::URLClient {

QUENDO_DECLARE_EXCEPTION(EURIException, Quendo::System::Exception);

class TURI {
public:
    explicit TURI(std::string text);

    const std::string& getScheme() const noexcept { return FScheme; }
    const std::string& getUserInfo() const noexcept { return FUserInfo; }
    const std::string& getHost() const noexcept { return FHost; }
    int getPort() const noexcept { return FPort; }
    const std::string& getPath() const noexcept { return FPath; }
    const std::string& getQuery() const noexcept { return FQuery; }
    const std::string& getFragment() const noexcept { return FFragment; }
    // The text the URI was parsed from.
    const std::string& toString() const noexcept { return FText; }

private:
    std::string FText;
    std::string FScheme;
    std::string FUserInfo;
    std::string FHost;
    int FPort = -1;
    std::string FPath;
    std::string FQuery;
    std::string FFragment;
};

}  // namespace Quendo::System::Net::URLClient
