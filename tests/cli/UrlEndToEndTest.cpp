// kuvo-online-check --url as support staff run it: a copy of the built program in
// a folder of the test's own, with a table beside it, in an installation's
// configuration folder, or none; tables signed by kuvo-url-sign; broken tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/ProgramRunner.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Testing::runProgram;
using Quendo::Testing::TProgramResult;
using Quendo::Testing::TTempDir;

// Runs the built program as a child process and checks its exit code and both outputs. Each test
// gets its own temporary folder laid out like an installation, with a copy of the program in it,
// and decides which table files lie where before it starts the copy. Valid tables are produced by
// running the signing tool, so that tool and the program are tested against each other. Order
// matters within a test: the program looks for its table when it runs, so a file written between
// two runs changes the second answer.
const std::string kProgram = KUVO_CLI_PROGRAM;
const std::string kSigner = KUVO_URL_SIGNER;
const std::string kBase = KUVO_URL_PORTAL_BASE;

class UrlEndToEndTest : public ::testing::Test {
protected:
    // Without the copy, the program would look for tables beside the built one, and files lying
    // there could change the results.
    void SetUp() override {
        temp.makeFolder("app/bin");
        temp.makeFolder("app/Basis/Config");
        std::filesystem::copy_file(kProgram, program());
    }
    // Named as the built program ("kuvo-online-check.exe" on Windows).
    std::string program() const {
        return temp / ("app/bin/" + std::filesystem::path(kProgram).filename().string());
    }
    TProgramResult run(const std::string& key) const {
        return runProgram(program(), {"--url", key}, temp.path());
    }
    // Opening the stream creates the file; nothing is written into it. Together with the Config
    // folder from SetUp it makes the app folder the installation in the test below.
    void writeMarker() const { std::ofstream(temp / "app/application.base.marker").flush(); }
    TProgramResult list() const { return runProgram(program(), {"--url"}, temp.path()); }
    // Signs a table of one FAQ address into target with kuvo-url-sign.
    void sign(const std::string& target, const std::string& address) const {
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the signer started next reads the complete table.
        std::ofstream(temp / "table.json")
            << R"([{"URL.Stage.Name": "test"}, {"KundenFAQKuvoOnline": ")" << address << R"("}])";
        const auto signer =
            runProgram(kSigner, {"--out", target, temp / "table.json"}, temp.path());
        // A failed ASSERT leaves only this helper, not the calling test, but it marks the test as
        // failed and shows what the signer printed.
        ASSERT_EQ(signer.exitCode, 0) << signer.err;
    }

    TTempDir temp;
};

// Neither a marker nor a table is written here, so the built-in table is what remains.
TEST_F(UrlEndToEndTest, BuiltInTableWithoutAnyFile) {
    const auto result = run("FAQKuvoOnline");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              kBase + "/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php\n");
    EXPECT_EQ(list().out.rfind("Adresstabelle: eingebaute Tabelle\n", 0), 0u);
}

TEST_F(UrlEndToEndTest, ATableBesideTheProgramWins) {
    // First step: only the installation has a table, and it is used instead of the built-in one.
    writeMarker();
    sign(temp / "app/Basis/Config/url.installation.config", "https://installation.example/faq");
    EXPECT_EQ(run("faqkuvoonline").out, "https://installation.example/faq\n");
    EXPECT_EQ(list().out.rfind("Adresstabelle: Datei im Installationsordner (" +
                                   temp / "app/Basis/Config/url.installation.config" + ")\n",
                               0),
              0u);

    // Second step: the first table stays where it is, so the new answer shows that the file beside
    // the program goes before the one in the installation.
    sign(temp / "app/bin/url.test.config", "https://test.example/faq");
    const auto result = run("FAQKuvoOnline");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "https://test.example/faq\n");
    // The list holds just the two entries of the signed file; the table replaces the built-in one
    // and is not merged with it.
    EXPECT_EQ(list().out, "Adresstabelle: Datei neben dem Programm (" +
                              temp / "app/bin/url.test.config" +
                              ")\n"
                              "URL.STAGE.NAME  test\n"
                              "KUNDENFAQKUVOONLINE  https://test.example/faq\n");
    const auto listedJson = runProgram(program(), {"--url", "--json"}, temp.path());
    EXPECT_EQ(
        nlohmann::json::parse(listedJson.out)["source"],
        nlohmann::json({{"kind", "programFolder"}, {"path", temp / "app/bin/url.test.config"}}));
}

TEST_F(UrlEndToEndTest, ABrokenTableIsReportedWithItsCauses) {
    sign(temp / "app/bin/url.test.config", "https://test.example/faq");
    // Append mode keeps the signed content and adds a single line break at its end. That one byte
    // is enough for the file to be refused.
    std::ofstream(temp / "app/bin/url.test.config", std::ios::app) << "\n";
    const auto result = run("FAQKuvoOnline");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // A table that was found but fails verification ends in an error; the program does not fall
    // back to the built-in addresses, which would hide the problem.
    EXPECT_EQ(result.err,
              "kuvo-online-check: Die Adresse zu »FAQKuvoOnline« kann nicht ermittelt werden: "
              "Die Signatur der Adresstabelle ist ungültig.\n"
              "kuvo-online-check: Ursache: failed to get URL for KUNDENFAQKUVOONLINE\n"
              "kuvo-online-check: Ursache: failed to verify url config\n");
    const auto listed = list();
    EXPECT_EQ(listed.exitCode, 1);
    // The list has no key to look up, so the cause about the key is missing and the verification
    // failure is the only one.
    EXPECT_EQ(listed.err,
              "kuvo-online-check: Die Adresstabelle kann nicht gelesen werden: Die Signatur der "
              "Adresstabelle ist ungültig.\n"
              "kuvo-online-check: Ursache: failed to verify url config\n");
}

// A token that is no token: its causes nest three deep and repeat each other's text;
// each is shown once.
TEST_F(UrlEndToEndTest, EachCauseAppearsOnce) {
    // Three parts separated by dots, as in a token, but with contents that cannot be decoded into
    // one.
    std::ofstream(temp / "app/bin/url.test.config") << "abc.def.ghi";
    const auto result = run("FAQKuvoOnline");
    EXPECT_EQ(result.exitCode, 1);
    std::istringstream lines(result.err);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("kuvo-online-check: ")) << result.err;
        // insert reports false in its second member when the line is already in the set, which is
        // how a repeated cause is found.
        EXPECT_TRUE(seen.insert(line).second) << "twice: " << line << "\n" << result.err;
    }
    // Guards against passing by printing too little: the message and at least two different causes
    // have to appear.
    EXPECT_GE(seen.size(), 3u) << result.err;
    const auto json = runProgram(program(), {"--url", "--json"}, temp.path());
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.out, "");
}

TEST_F(UrlEndToEndTest, TheSignerRefusesTablesTheProgramWouldNotRead) {
    // The address is a number instead of a text, which is valid JSON but not a valid table.
    std::ofstream(temp / "bad.json") << R"([{"KundenKuvoOnline": 5}])";
    const auto result =
        runProgram(kSigner, {"--out", temp / "url.bad.config", temp / "bad.json"}, temp.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("the address must be a text"), std::string::npos) << result.err;
    // The refusal has to come before the target is written, so no file is left that could be taken
    // for a signed table.
    EXPECT_FALSE(std::filesystem::exists(temp / "url.bad.config"));
}

}  // namespace
