// The manual page and --help describe the same command line: the same options and
// the same exit codes, in both directions, so neither can gain or lose one alone.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"

namespace {

using Quendo::KuvoOnlineCheck::CLI::CommandLine::helpText;
using Quendo::KuvoOnlineCheck::CLI::CommandLine::usageText;

std::string readManualPage() {
    std::ifstream in(KUVO_MANUAL_PAGE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text as the reader sees it: roff's minus signs, font changes and
// non-breaking marks resolved.
std::string plainText(std::string roff) {
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(roff, std::regex(R"(\\[%&])"), "");
}

std::set<std::string> longOptions(const std::string& text) {
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        found.insert(it->str());
    }
    return found;
}

// The lines after the one that equals heading, up to an empty line or the manual
// page's next heading.
std::string section(const std::string& text, const std::string& heading) {
    std::istringstream lines(text);
    std::string line;
    std::string body;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (inside && (line.empty() || line.starts_with(".SH"))) break;
        if (inside) body += line + "\n";
        if (line == heading) inside = true;
    }
    return body;
}

std::set<std::string> captures(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        found.insert((*it)[1].str());
    }
    return found;
}

TEST(ManualPageTest, NamesEveryOptionOfTheHelpAndNoOther) {
    const std::string page = readManualPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << KUVO_MANUAL_PAGE;
    const auto inHelp = longOptions(helpText());
    ASSERT_GE(inHelp.size(), 5u);
    EXPECT_EQ(longOptions(plainText(page)), inHelp);
}

// The synopsis of --help (and of a wrong call) and the manual page's one name every
// option, so that no option is only found by reading on.
TEST(ManualPageTest, TheSynopsesNameEveryOption) {
    const auto inHelp = longOptions(helpText());
    EXPECT_EQ(longOptions(usageText()), inHelp) << usageText();
    EXPECT_EQ(helpText().rfind(usageText(), 0), 0u);
    const std::string page = readManualPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << KUVO_MANUAL_PAGE;
    const std::string synopsis = plainText(page.substr(
        page.find(".SH ÜBERSICHT"), page.find(".SH BESCHREIBUNG") - page.find(".SH ÜBERSICHT")));
    EXPECT_EQ(longOptions(synopsis), inHelp) << synopsis;
}

TEST(ManualPageTest, ListsEveryExitCodeOfTheHelpAndNoOther) {
    const std::string page = readManualPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << KUVO_MANUAL_PAGE;
    const auto inHelp =
        captures(section(helpText(), "Rückgabewert:"), std::regex(R"((?:^|\n)  (\d+) )"));
    ASSERT_TRUE(inHelp.contains("0") && inHelp.contains("2")) << helpText();
    const auto inPage =
        captures(section(page, ".SH RÜCKGABEWERT"), std::regex(R"(\.TP\n\.B (\d+)\n)"));
    EXPECT_EQ(inPage, inHelp);
}

}  // namespace
