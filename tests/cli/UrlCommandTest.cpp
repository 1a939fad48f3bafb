// kuvo-online-check --url in the process: the option's spellings and refusals,
// the address of a wizard link from the built-in table, the list, and an error's
// German frame with its causes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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

// Calls the command line parser and the address command directly in the test process, with string
// streams in place of the two outputs. The parser tests fix which spellings are accepted and which
// German messages refuse the others. The command tests hand over a key, or none for the list, and
// check the exit code together with both streams, since an answer belongs on one and an error on
// the other. The expected addresses are joined from the base that the build passes in as a macro,
// so they follow the portal the program was built for.
const std::string BASE = KUVO_URL_PORTAL_BASE;

TEST(UrlCommandTest, TheOptionsSpellings) {
    // The key may follow as its own argument or after an equals sign. It is optional, and a
    // following option such as --json is not swallowed as the key.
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
    // The url member is an optional: no value means that --url was not given at all, which differs
    // from giving it without a key.
    EXPECT_FALSE(parseCommandLine({"Q"}).commandLine.url.has_value());
    EXPECT_EQ(parseCommandLine({"--url", "X", "/srv/quendo"}).error,
              "Die Option »--url« nimmt keine Ordner an.");
    // The rule counts the option itself, whatever its spelling and whether or not it brings a key.
    for (const std::vector<std::string>& twice :
         {std::vector<std::string>{"--url", "A", "--url", "B"},
          {"--url=A", "--url"},
          {"--url", "--url=B"}}) {
        EXPECT_EQ(parseCommandLine(twice).error,
                  "Die Option »--url« darf nur einmal angegeben werden.");
    }
}

TEST(UrlCommandTest, PrintsTheAddressOfAWizardLink) {
    // Upper and lower case do not matter, and the prefix "Kunden" is added where it is absent, so
    // all three keys lead to the entry KUNDENFAQKUVOONLINE.
    for (const std::string key : {"FAQKuvoOnline", "faqkuvoonline", "KundenFAQKuvoOnline"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runUrlCommand(key, false, out, err), EXIT_CODE_URL_OK);
        EXPECT_EQ(out.str(),
                  BASE + "/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php\n");
        EXPECT_EQ(err.str(), "");
    }
}

TEST(UrlCommandTest, ListsTheTableInUse) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runUrlCommand("", false, out, err), EXIT_CODE_URL_OK);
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

// Every line after the program's name, the reason in German, each cause once.
TEST(UrlCommandTest, AnErrorShowsItsCauses) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runUrlCommand("Impressum", false, out, err), EXIT_CODE_URL_FAILED);
    EXPECT_EQ(out.str(), "");
    // The first line names the key as typed, the causes name it as looked up, in capitals and with
    // the prefix. The causes run from the outer one to the inner one.
    EXPECT_EQ(err.str(),
              "kuvo-online-check: Die Adresse zu »Impressum« kann nicht ermittelt werden: Die "
              "Adresstabelle hat keinen solchen Eintrag.\n"
              "kuvo-online-check: Ursache: failed to get URL for KUNDENIMPRESSUM\n"
              "kuvo-online-check: Ursache: unknown resource value KUNDENIMPRESSUM\n");
    // With JSON asked for, a failure still leaves the output empty, so a script never has to parse
    // half an answer.
    std::ostringstream json;
    EXPECT_EQ(runUrlCommand("Impressum", true, json, err), EXIT_CODE_URL_FAILED);
    EXPECT_EQ(json.str(), "");
}

TEST(UrlCommandTest, AnswersInJson) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runUrlCommand("faqkuvoonline", true, out, err), EXIT_CODE_URL_OK);
    // The key comes back as it was typed, not in the capitals of the table.
    EXPECT_EQ(nlohmann::ordered_json::parse(out.str()),
              nlohmann::ordered_json({{"key", "faqkuvoonline"},
                                      {"url", BASE + "/faq/it-loesungen/kuvo-online/"
                                                     "kuvo-online-leistungsumfang.php"}}));
    std::ostringstream list;
    EXPECT_EQ(runUrlCommand("", true, list, err), EXIT_CODE_URL_OK);
    const auto table = nlohmann::ordered_json::parse(list.str());
    // The built-in table has no file, which is written as a null path rather than by leaving the
    // member out.
    EXPECT_EQ(table["source"], nlohmann::ordered_json({{"kind", "builtIn"}, {"path", nullptr}}));
    // Stops the test if the number is wrong, because the lines after it read entries by index.
    ASSERT_EQ(table["entries"].size(), 4u);
    EXPECT_EQ(table["entries"][0],
              nlohmann::ordered_json({{"key", "URL.STAGE.NAME"}, {"url", ""}}));
    EXPECT_EQ(table["entries"][3]["url"], BASE + "/kuvoonline");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
