// The URL table: its three sources and their order, the files that count as no
// source, the present but bad tables that end the load, the size limit, and the
// retry after a failed load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "framework/security/URLResourceBundle.h"
#include "platform/Resources.h"
#include "tests/framework/security/URLTables.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Common::ResourceBundle::Common::EMissingResourceException;
using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using Quendo::Communication::Common::URLProvider::ResourceBundle::eURLTableSource;
using Quendo::Communication::Common::URLProvider::ResourceBundle::TURLResourceBundle;
using Quendo::Platform::TResourceTable;
using Quendo::Platform::TScopedResourceRegistry;
using Quendo::Testing::TTempDir;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;
using URLTableTest::signedTable;

// Written in upper case because getKeys() returns the keys that way, whatever case the table uses.
const std::string STAGE_KEY = "URL.STAGE.NAME";

// Binary mode keeps the bytes as given, so a signed table is not altered by line end conversion.
// The temporary stream closes at the end of the statement, and the file is complete before a
// bundle reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Both values go into the JSON text unescaped, so they must not contain quotes or backslashes.
std::string table(const std::string& stage, const std::string& faq) {
    return signedTable(R"([{"URL.Stage.Name": ")" + stage + R"("}, {"KundenFAQKuvoOnline": ")" +
                       faq + R"("}])");
}

class URLResourceBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp.makeFolder("base/bin");
        temp.makeFolder("base/Basis/Config");
        // The marker makes "base" the installation folder: the search climbs from base/bin until
        // it meets this file, and Basis/Config is then taken below it.
        writeText(temp / "base/application.base.marker", "");
    }
    std::string program() const { return temp / "base/bin"; }
    std::string program(const std::string& file) const { return temp / ("base/bin/" + file); }
    std::string config(const std::string& file) const {
        return temp / ("base/Basis/Config/" + file);
    }

    TTempDir temp;
};

// Sources are added from the weakest to the strongest while the earlier ones stay in place, so
// each step shows that the new one wins. Every step uses a new bundle, since one that has loaded
// its table need not look at the folders again.
TEST_F(URLResourceBundleTest, TheSourcesInTheirOrder) {
    TURLResourceBundle builtIn(program());
    EXPECT_EQ(builtIn.getSource().kind, eURLTableSource::BUILT_IN);
    EXPECT_EQ(builtIn.getString(STAGE_KEY), "");
    // ElementsAre checks the order as well: the stage name comes first, so the keys are not simply
    // sorted.
    EXPECT_THAT(builtIn.getKeys(), ElementsAre(STAGE_KEY, "KUNDENFAQKUVOONLINE",
                                               "KUNDENFAQKUVOONLINECHECK", "KUNDENKUVOONLINE"));

    writeText(config("url.installation.config"), table("installation", "https://i.example/faq"));
    TURLResourceBundle installed(program());
    EXPECT_EQ(installed.getSource().kind, eURLTableSource::INSTALLATION_FOLDER);
    EXPECT_EQ(installed.getSource().path, config("url.installation.config"));
    EXPECT_EQ(installed.getString("kundenfaqkuvoonline"), "https://i.example/faq");

    writeText(program("url.test.config"), table("test", "https://p.example/faq"));
    TURLResourceBundle beside(program());
    EXPECT_EQ(beside.getSource().kind, eURLTableSource::PROGRAM_FOLDER);
    EXPECT_EQ(beside.getString(STAGE_KEY), "test");
    EXPECT_EQ(beside.getString("KundenFAQKuvoOnline"), "https://p.example/faq");
    // A table replaces the built-in one as a whole.
    EXPECT_FALSE(beside.containsKey("KundenKuvoOnline"));
}

TEST_F(URLResourceBundleTest, FilesThatCountAsNoSource) {
    // Two tables, a folder of the name, an empty file and names that do not fit.
    writeText(program("url.a.config"), table("a", "https://a.example"));
    // With two fitting files in the program folder neither is chosen, and the folder counts as
    // having no table.
    writeText(program("url.b.config"), table("b", "https://b.example"));
    temp.makeFolder("base/Basis/Config/url.folder.config");
    writeText(config("url.empty.config"), "");
    // The name needs a part between "url." and ".config", and its case counts. The config folder
    // thus holds nothing usable either, and the search ends at the built-in table.
    writeText(config("url.config"), table("x", "https://x.example"));
    writeText(config("URL.upper.config"), table("x", "https://x.example"));
    TURLResourceBundle bundle(program());
    EXPECT_EQ(bundle.getSource().kind, eURLTableSource::BUILT_IN);

    // The marker is looked for up to the root; without it the built-in table serves.
    TURLResourceBundle unmarked(temp / "nowhere");
    EXPECT_EQ(unmarked.getSource().kind, eURLTableSource::BUILT_IN);
}

TEST_F(URLResourceBundleTest, APresentButBadTableEndsTheLoad) {
    const std::string good = table("", "https://g.example");
    // These payloads are all signed correctly, so they pass the verification and fail only on
    // their shape: an object in place of the list, a list inside the list, an entry without
    // members, a number as value, and no JSON.
    const std::string wrongPayloads[] = {R"({"KundenKuvoOnline": "x"})", R"([["x"]])", R"([{}])",
                                         R"([{"KundenKuvoOnline": 5}])", "not json"};
    struct TCase {
        std::string content;
        std::string message;
    };
    // The content is taken byte for byte, so even a trailing newline spoils the signature. The
    // swap of the last character always changes it: an 'A' becomes 'B', anything else 'A'. A
    // fourth part makes the token malformed, which has its own message. The encoding is checked
    // twice: 0xFF before the token is looked at, and in the signed payload 0xC3, which needs a
    // continuation byte but is followed by "(".
    std::vector<TCase> cases = {
        {good + "\n", "failed to verify url config"},
        {good.substr(0, good.size() - 1) + (good.back() == 'A' ? "B" : "A"),
         "failed to verify url config"},
        {signedTable(R"([{"KundenKuvoOnline": "x"}])", "another key"),
         "failed to verify url config"},
        {good + ".more",
         "failed to verify url config signature with root cause: JWT token is malformed"},
        {"\xFF" + good, "no utf-8 encoding"},
        {URLTableTest::signedRawTable("[{\"K\": \"\xC3(\"}]"), "no utf-8 encoding"},
        {signedTable(R"([{"": "x"}])"), "key is empty"},
    };
    for (const std::string& payload : wrongPayloads)
        cases.push_back({signedTable(payload), "invalid json data"});
    for (const TCase& c : cases) {
        // A good table in the weaker folder shows that a bad one is not skipped in favour of the
        // next source.
        writeText(config("url.valid.config"), good);  // never reached
        // Each case overwrites the same file. Under different names the folder would soon hold two
        // tables and count as no source.
        writeText(program("url.test.config"), c.content);
        TURLResourceBundle bundle(program());
        // The constructor stands outside the expectation because it does not load; the first query
        // does.
        EXPECT_THAT([&] { bundle.getString(STAGE_KEY); },
                    ThrowsMessage<EResourceBundleException>(StrEq(c.message)))
            << c.content;
    }
}

TEST_F(URLResourceBundleTest, LaterEntriesWinAndFurtherMembersAreIgnored) {
    // Keys are compared without case, so "Key" and "KEY" are one entry and the later value stays.
    // Only the first member of an object counts, which is why "Ignored" does not appear among the
    // keys.
    writeText(program("url.test.config"),
              signedTable(R"([{"Key": "first", "Ignored": "x"}, {"KEY": "second"}])"));
    TURLResourceBundle bundle(program());
    EXPECT_EQ(bundle.getString("key"), "second");
    EXPECT_THAT(bundle.getKeys(), ElementsAre("KEY"));
}

TEST_F(URLResourceBundleTest, AHugeFileIsRefusedUnread) {
    // 100 MiB is far above the limit of 1048576 bytes, which is 1 MiB.
    temp.writeFile("base/bin/url.huge.config", 100ull * 1024 * 1024);
    TURLResourceBundle bundle(program());
    EXPECT_THAT([&] { bundle.getKeys(); },
                ThrowsMessage<EResourceBundleException>(HasSubstr("is larger than 1048576 bytes")));
}

TEST_F(URLResourceBundleTest, WithoutAnySourceTheResourceIsMissingUntilOneAppears) {
    // One bundle serves the whole test, so each query also proves that the failed load before it
    // was not kept.
    TURLResourceBundle bundle(program());
    {
        const TScopedResourceRegistry none(std::make_shared<TResourceTable>());
        EXPECT_THAT([&] { bundle.getKeys(); }, ThrowsMessage<EMissingResourceException>(
                                                   StrEq("URLCONFIG resource is missing")));
        // This registry replaces the first while both are alive, and it is destroyed before it. A
        // resource that exists with empty text is reported just like a missing one.
        const TScopedResourceRegistry empty(std::make_shared<TResourceTable>(
            std::map<std::string, std::string, std::less<>>{{"URLCONFIG", ""}}));
        EXPECT_THAT([&] { bundle.getKeys(); }, ThrowsMessage<EMissingResourceException>(
                                                   StrEq("URLCONFIG resource is missing")));
        // The built-in table is still unavailable here, so the answer can come only from the new
        // file.
        writeText(program("url.late.config"), table("late", "https://l.example"));
        EXPECT_EQ(bundle.getString(STAGE_KEY), "late");
    }
}

}  // namespace
