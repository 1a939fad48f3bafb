// The URL provider as the wizard uses it: the registered service, keys of group
// members, the built-in table, overrides, the errors that reach the caller, and
// the URI parser with the examples of RFC 3986.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/diagnostics/ServiceLocator.h"
#include "framework/security/URLProviderService.h"
#include "framework/security/URLProviderServiceBase.h"
#include "framework/security/URLProviderServiceDefault.h"
#include "platform/Resources.h"

namespace {

using Quendo::Communication::Common::URLProvider::Common::eKundenURL;
using Quendo::Communication::Common::URLProvider::Common::EURLProviderException;
using Quendo::Communication::Common::URLProvider::Common::findKundenURL;
using Quendo::Communication::Common::URLProvider::Common::getMemberName;
using Quendo::Communication::Common::URLProvider::Common::getTableKey;
using Quendo::Communication::Common::URLProvider::Common::IURLProviderService;
using Quendo::Communication::Common::URLProvider::Service::TURLProvider;
using Quendo::Communication::Common::URLProvider::ServiceBase::TURLProviderServiceBase;
using Quendo::Communication::Common::URLProvider::ServiceDefault::TURLProviderServiceDefault;
using Quendo::System::Net::URLClient::EURIException;
using Quendo::System::Net::URLClient::TURI;
using Quendo::System::Utils::ServiceLocator::getServiceLocator;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// A std::string and not the bare macro, so that BASE + "/faq/..." joins the two texts; adding two
// character pointers would not compile.
const std::string BASE = KUVO_URL_PORTAL_BASE;

// Returns null when nothing is registered or the service has another base class. EXPECT_TRUE is
// used because the ASSERT macros return without a value and so cannot stand in a function that
// returns one; a caller that needs the pointer checks it itself.
std::shared_ptr<TURLProviderServiceBase> registeredService() {
    std::shared_ptr<IURLProviderService> service;
    EXPECT_TRUE(getServiceLocator()->tryResolve(service));
    return std::dynamic_pointer_cast<TURLProviderServiceBase>(service);
}

TEST(URLProviderTest, TheWizardsLinksComeFromTheBuiltInTable) {
    EXPECT_EQ(TURLProvider::getURL(eKundenURL::FAQKuvoOnline),
              BASE + "/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php");
    EXPECT_EQ(TURLProvider::getURL(eKundenURL::FAQKuvoOnlineCheck),
              BASE + "/faq/it-loesungen/kuvo-online/kuvo-online-check.php");
    EXPECT_EQ(TURLProvider::getURL(eKundenURL::KUVOOnline), BASE + "/kuvoonline");
    // The text overload takes the full table key, group prefix included, in whatever case:
    // "kundenKUVOonline" finds the same entry as the member KUVOOnline.
    EXPECT_EQ(TURLProvider::getURL("kundenKUVOonline"), BASE + "/kuvoonline");
    EXPECT_EQ(TURLProvider::getURLStage(), "");
    const TURI uri = TURLProvider::getURI(eKundenURL::KUVOOnline);
    EXPECT_EQ(uri.getPath(), "/kuvoonline");
    EXPECT_EQ(uri.toString(), BASE + "/kuvoonline");
}

TEST(URLProviderTest, KeysOfTheGroupMembers) {
    // A table key is the group prefix and the member name in upper case: FAQKuvoOnline becomes
    // KUNDENFAQKUVOONLINE.
    EXPECT_EQ(getTableKey(eKundenURL::FAQKuvoOnline), "KUNDENFAQKUVOONLINE");
    EXPECT_EQ(getTableKey(eKundenURL::KUVOOnline), "KUNDENKUVOONLINE");
    EXPECT_EQ(getMemberName(eKundenURL::Impressum), "Impressum");
    // The way back ignores case too but expects the bare member name, so the text with the prefix
    // "Kunden" finds no member.
    EXPECT_EQ(findKundenURL("faqkuvoonlinecheck"), eKundenURL::FAQKuvoOnlineCheck);
    EXPECT_FALSE(findKundenURL("KundenFAQKuvoOnline").has_value());
    // A number outside the enumeration has no name to build a key from, so the message gives the
    // number itself.
    EXPECT_THAT([] { getTableKey(static_cast<eKundenURL>(29)); },
                ThrowsMessage<EURLProviderException>(StrEq("unknown eKundenURL member 29")));
}

TEST(URLProviderTest, ErrorsReachTheCallerWithTheirCauses) {
    // Impressum is a valid member without an entry in the built-in table. The messages are chained
    // from the outside in, joined by \r\n: first what was asked for, then why it failed.
    EXPECT_THAT(
        [] { TURLProvider::getURL(eKundenURL::Impressum); },
        ThrowsMessage<EURLProviderException>(StrEq(
            "failed to get URL for KUNDENIMPRESSUM\r\nunknown resource value KUNDENIMPRESSUM")));
    const auto service = registeredService();
    ASSERT_TRUE(service);
    // The override goes into the registered service, which the other tests use as well, so it has
    // to be removed before this test ends.
    service->setOverride("KUNDENKUVOONLINE", [] { return std::string("no uri"); });
    // The lookup itself succeeds here and the parser refuses the result. Only the start is
    // compared, since the parser adds the position of the bad character.
    EXPECT_THAT([] { TURLProvider::getURI(eKundenURL::KUVOOnline); },
                ThrowsMessage<EURLProviderException>(
                    StartsWith("failed to get URI for KUVOOnline\r\nMalformed URI: no uri")));
    service->removeOverride("KUNDENKUVOONLINE");
    EXPECT_EQ(TURLProvider::getURL(eKundenURL::KUVOOnline), BASE + "/kuvoonline");
}

TEST(URLProviderTest, AFailedLoadIsTriedAgain) {
    // A service of its own, because the registered one may have loaded its table in an earlier
    // test and would then never see the empty registry.
    TURLProviderServiceDefault service;
    {
        // Replaces the program's resources by an empty table until the closing brace, so the
        // built-in table cannot be found inside this block.
        const Quendo::Platform::TScopedResourceRegistry none(
            std::make_shared<Quendo::Platform::TResourceTable>());
        EXPECT_THAT([&] { service.getURL("URL.Stage.Name"); },
                    ThrowsMessage<EURLProviderException>(StrEq(
                        "failed to get URL for URL.Stage.Name\r\nURLCONFIG resource is missing\r\n"
                        "The specified resource name cannot be found in the image file")));
    }
    // The same object answers once the resources are back, so the failure was not remembered.
    EXPECT_EQ(service.getURL("URL.Stage.Name"), "");
}

TEST(URLProviderTest, ThreadsAskingAtOnceShareOneLoad) {
    // A fresh service has no table yet, so the threads can meet in the first load.
    TURLProviderServiceDefault service;
    // The vector has its full size before the first thread starts and never grows. Each thread can
    // hold a reference to its own element and write there without a lock.
    std::vector<std::string> answers(4);
    std::vector<std::thread> threads;
    for (std::string& answer : answers) {
        threads.emplace_back([&service, &answer] { answer = service.getURL("KundenKuvoOnline"); });
    }
    // The answers may be read only after every join. A thread still joinable when its object is
    // destroyed would also end the program.
    for (std::thread& thread : threads) thread.join();
    for (const std::string& answer : answers) EXPECT_EQ(answer, BASE + "/kuvoonline");
}

TEST(URLProviderTest, WithoutTheServiceNothingResolves) {
    const auto locator = getServiceLocator();
    // The real service has to be fetched before it is replaced; afterwards the locator could no
    // longer hand it out to be put back.
    const auto service = registeredService();
    // The object registered under the interface's type does not implement that interface. The
    // locator has an entry, yet the caller must be told that nothing resolved.
    locator->registerService(Quendo::System::typeInfoOf<IURLProviderService>(),
                             std::make_shared<Quendo::System::IInterface>());
    EXPECT_THAT(
        [] { TURLProvider::getURL(eKundenURL::KUVOOnline); },
        ThrowsMessage<EURLProviderException>(StrEq("URL provider service failed to resolve")));
    // The locator is shared by the whole test program, so later tests depend on the real service
    // being registered again.
    locator->registerService<IURLProviderService>(service);
}

TEST(URITest, TheExamplesOfRfc3986) {
    struct TCase {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        const char* query;
        const char* fragment;
    };
    // A port of -1 means that the text names none. Without "//" there is no host and the rest is
    // the path, as in mailto. The ldap example loses the brackets around its address, and its
    // query starts after the first question mark, so the second one stays in "objectClass?one".
    const TCase cases[] = {
        {"ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za", -1, "/rfc/rfc1808.txt", "",
         ""},
        {"http://www.ietf.org/rfc/rfc2396.txt", "http", "www.ietf.org", -1, "/rfc/rfc2396.txt", "",
         ""},
        {"ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "2001:db8::7", -1, "/c=GB",
         "objectClass?one", ""},
        {"mailto:John.Doe@example.com", "mailto", "", -1, "John.Doe@example.com", "", ""},
        {"news:comp.infosystems.www.servers.unix", "news", "", -1,
         "comp.infosystems.www.servers.unix", "", ""},
        {"tel:+1-816-555-1212", "tel", "", -1, "+1-816-555-1212", "", ""},
        {"telnet://192.0.2.16:80/", "telnet", "192.0.2.16", 80, "/", "", ""},
        {"urn:oasis:names:tc:docbook:dtd:xml:4.1.2", "urn", "", -1,
         "oasis:names:tc:docbook:dtd:xml:4.1.2", "", ""},
        {"foo://example.com:8042/over/there?name=ferret#nose", "foo", "example.com", 8042,
         "/over/there", "name=ferret", "nose"},
        {"https://kundenbereich.example/faq/a.php#x", "https", "kundenbereich.example", -1,
         "/faq/a.php", "", "x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TURI uri(c.text);
        EXPECT_EQ(uri.getScheme(), c.scheme);
        EXPECT_EQ(uri.getHost(), c.host);
        EXPECT_EQ(uri.getPort(), c.port);
        EXPECT_EQ(uri.getPath(), c.path);
        EXPECT_EQ(uri.getQuery(), c.query);
        EXPECT_EQ(uri.getFragment(), c.fragment);
    }
    EXPECT_EQ(TURI("http://user:pw@host/").getUserInfo(), "user:pw");
}

TEST(URITest, TextsThatAreNoURI) {
    for (const char* text : {"", "no uri", "http://exa mple.com/", "http://[::1/", "//host/path",
                             "/relative", "http://host/%zz"}) {
        // The braces matter: TURI(text); would declare a new variable named text and never parse
        // the string.
        EXPECT_THAT([&] { TURI{text}; },
                    ThrowsMessage<EURIException>(StartsWith("Malformed URI: ")))
            << text;
    }
}

TEST(URITest, NamesTheFirstCharacterNoRuleTakes) {
    const std::pair<const char*, const char*> cases[] = {
        {"no uri", "Malformed URI: no uri (at character 3)"},
        {"http://exa mple.com/", "Malformed URI: http://exa mple.com/ (at character 11)"},
        {"http://[::1/", "Malformed URI: http://[::1/ (at character 12)"},
        {"http://[1:2:3:4:5:6:7]/", "Malformed URI: http://[1:2:3:4:5:6:7]/ (at character 22)"},
        {"http://[1::2::3]/", "Malformed URI: http://[1::2::3]/ (at character 13)"},
        {"http://host/%zz", "Malformed URI: http://host/%zz (at character 13)"},
        {"http://host:8x/", "Malformed URI: http://host:8x/ (at character 14)"},
        {"1a:b", "Malformed URI: 1a:b (at character 3)"},
        {"//host/path", "Malformed URI: //host/path (no scheme)"},
        {"", "Malformed URI:  (no scheme)"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { TURI{text}; }, ThrowsMessage<EURIException>(message)) << text;
    }
}

TEST(URITest, IPLiteralsAndEmptyParts) {
    // An IPv4 address may take the place of the last two groups, and the port is looked for after
    // the closing bracket, not at a colon inside the address.
    EXPECT_EQ(TURI("http://[::ffff:192.0.2.1]:8080/").getHost(), "::ffff:192.0.2.1");
    EXPECT_EQ(TURI("http://[::ffff:192.0.2.1]:8080/").getPort(), 8080);
    EXPECT_EQ(TURI("http://[v1.fe80::a+en1]/").getHost(), "v1.fe80::a+en1");
    EXPECT_EQ(TURI("http://[1:2:3:4:5:6:7:8]").getHost(), "1:2:3:4:5:6:7:8");
    // Three slashes give an authority that is present but empty. The path keeps %20 undecoded, and
    // the bare "?" and "#" give empty parts, not an error.
    const TURI empty("file:///C:/Quendo/a%20b.txt?#");
    EXPECT_EQ(empty.getHost(), "");
    EXPECT_EQ(empty.getPath(), "/C:/Quendo/a%20b.txt");
    EXPECT_EQ(empty.getQuery(), "");
    EXPECT_EQ(empty.getPort(), -1);
}

}  // namespace
