/*
 * Parses a text with liburiparser and copies the components into strings of the object. The
 * parser's ranges are pointers into FText, so FText is set first and stays unchanged while they
 * are read. The path is cut out of the text by position, because the parser delivers it as a list
 * of segments rather than one range.
 */
#include "framework/security/URI.h"

#include <uriparser/Uri.h>

#include <charconv>
#include <memory>

namespace Quendo::System::Net::URLClient {

namespace {

std::string textOf(const UriTextRangeA& range) {
    if (range.first == nullptr || range.afterLast == nullptr) return {};
    return std::string(range.first, range.afterLast);
}

struct TUriFree {
    void operator()(UriUriA* uri) const noexcept { uriFreeUriMembersA(uri); }
};

}  // namespace

TURI::TURI(std::string text) : FText(std::move(text)) {
    UriUriA uri;
    const char* errorPos = nullptr;
    const char* const begin = FText.c_str();
    const char* const end = begin + FText.size();
    if (uriParseSingleUriExA(&uri, begin, end, &errorPos) != URI_SUCCESS) {
        // The offset is zero-based, so an error at the fourth character gives 3 + 1 = 4; 0 means
        // the parser named no position.
        const std::ptrdiff_t at = errorPos != nullptr ? errorPos - begin + 1 : 0;
        throw EURIException("Malformed URI: " + FText + " (at character " + std::to_string(at) +
                            ")");
    }
    // Takes over only after a successful parse, and releases the parser's allocations on the throw
    // below too. The struct itself lives on the stack, hence the custom deleter.
    const std::unique_ptr<UriUriA, TUriFree> owner(&uri);
    if (uri.scheme.first == nullptr)
        throw EURIException("Malformed URI: " + FText + " (no scheme)");

    FScheme = textOf(uri.scheme);
    FUserInfo = textOf(uri.userInfo);
    FHost = textOf(uri.hostText);
    const std::string port = textOf(uri.portText);
    // Skipping an absent or empty port keeps FPort at -1.
    if (!port.empty()) std::from_chars(port.data(), port.data() + port.size(), FPort);

    // The path runs from the end of the authority (or of "scheme:") to the query
    // or fragment.
    const char* pathBegin = uri.scheme.afterLast + 1;
    if (uri.hostText.first != nullptr) {
        const bool bracketed =
            uri.hostData.ip6 != nullptr || uri.hostData.ipFuture.first != nullptr;
        pathBegin = uri.portText.first != nullptr ? uri.portText.afterLast
                                                  : uri.hostText.afterLast + (bracketed ? 1 : 0);
    }
    const char* pathEnd = end;
    if (uri.query.first != nullptr) {
        pathEnd = uri.query.first - 1;
    } else if (uri.fragment.first != nullptr) {
        pathEnd = uri.fragment.first - 1;
    }
    FPath.assign(pathBegin, pathEnd);
    FQuery = textOf(uri.query);
    FFragment = textOf(uri.fragment);
}

}  // namespace Quendo::System::Net::URLClient
