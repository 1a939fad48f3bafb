// kuvo-online-check --url in the process: the option's spellings and refusals,
// the address of a wizard link from the built-in table, the list, and an error's
// German frame with its causes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/UrlCommand.h"

namespace {

using Quendo::KuvoOnlineCheck::CLI::CommandLine::parseCommandLine;
using Quendo::KuvoOnlineCheck::CLI::UrlCommand::EXIT_CODE_URL_FAILED;
using Quendo::KuvoOnlineCheck::CLI::UrlCommand::EXIT_CODE_URL_OK;
using Quendo::KuvoOnlineCheck::CLI::UrlCommand::runUrlCommand;
using testing::HasSubstr;

// The base comes from a macro, so the expected addresses follow its value and only the paths are
// fixed in these tests.
const std::string BASE = KUVO_URL_PORTAL_BASE;

TEST(UrlCommandTest, TheOptionsSpellings) {
    // url is an optional text: a name asks for one address, and an empty text, from --url without
    // a name, asks for the list. In the last case --json is read as an option of its own and not
    // as the name.
    const struct {
        std::vector<std::string> args;
        std::string url;
    } cases[] = {
        {{"--url", "FAQKuvoOnline"}, "FAQKuvoOnline"},
        {{"--url=KundenKuvoOnline"}, "KundenKuvoOnline"},
        {{"--url"}, ""},
        {{"--url", "--json"}, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        ASSERT_TRUE(parsed.isValid()) << parsed.error;
        EXPECT_EQ(parsed.commandLine.url, c.url);
    }
    // Without the option url has no value at all, which must stay distinct from the empty text.
    EXPECT_FALSE(parseCommandLine({"Q"}).commandLine.url.has_value());
    // X is taken as the name, which leaves /srv/quendo as a folder.
    EXPECT_EQ(parseCommandLine({"--url", "X", "/srv/quendo"}).error,
              "Die Option »--url« nimmt keine Ordner an.");
}

TEST(UrlCommandTest, PrintsTheAddressOfAWizardLink) {
    // Case does not matter and the prefix "Kunden" may be left out: all three spellings lead to
    // the entry KUNDENFAQKUVOONLINE.
    for (const std::string key : {"FAQKuvoOnline", "faqkuvoonline", "KundenFAQKuvoOnline"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runUrlCommand(key, out, err), EXIT_CODE_URL_OK);
        EXPECT_EQ(out.str(),
                  BASE + "/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php\n");
        EXPECT_EQ(err.str(), "");
    }
}

TEST(UrlCommandTest, ListsTheTableInUse) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runUrlCommand("", out, err), EXIT_CODE_URL_OK);
    // Names are listed in capitals. URL.STAGE.NAME has no value in this table, so its line ends
    // without the two blanks that separate a name from its address.
    EXPECT_EQ(out.str(),
              "Adresstabelle: eingebaute Tabelle\n"
              "URL.STAGE.NAME\n"
              "KUNDENFAQKUVOONLINE  " +
                  BASE +
                  "/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php\n"
                  "KUNDENFAQKUVOONLINECHECK  " +
                  BASE +
                  "/faq/it-loesungen/kuvo-online/kuvo-online-check.php\n"
                  "KUNDENKUVOONLINE  " +
                  BASE + "/kuvoonline\n");
}

TEST(UrlCommandTest, AnErrorShowsItsCauses) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runUrlCommand("Impressum", out, err), EXIT_CODE_URL_FAILED);
    EXPECT_EQ(out.str(), "");
    // The first line repeats the name as typed; the causes follow from the outermost to the
    // innermost and use the completed name in capitals.
    EXPECT_EQ(err.str(),
              "kuvo-online-check: Die Adresse zu »Impressum« kann nicht ermittelt werden:\n"
              "failed to get URL for KUNDENIMPRESSUM\n"
              "unknown resource value KUNDENIMPRESSUM\n");
}

}  // namespace
