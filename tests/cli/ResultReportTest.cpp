// The printed result: the German table as the result page formats it, the JSON
// object with exact byte counts, and the message of a calculation that broke down.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "calculation/AsyncFileWalkStatus.h"
#include "calculation/CalculationDetails.h"
#include "calculation/CalculationResults.h"
#include "cli/ReportJson.h"
#include "cli/ResultReport.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "tests/cli/JsonContract.h"

namespace {

using namespace Quendo::KuvoOnlineCheck;
using CalculationDetails::eExclusionCause;
using CalculationDetails::TCalculationDetails;
using CalculationResults::TCalculationResults;
using CLI::ResultReport::calculationErrorText;
using CLI::ResultReport::formatDetailsText;
using CLI::ResultReport::formatResultJson;
using CLI::ResultReport::formatResultText;
using Common::TAsyncFileWalkStatus;
using Quendo::Testing::expectMatchesSchema;
using Quendo::Testing::schemaViolations;

// Compares what the result formatters return with complete expected strings for the table and with
// parsed members for the JSON. The tests build their results, status and details by hand, so no
// folder is walked and the numbers in the output trace back to arguments. Table rows are put
// together from labels and runs of blanks that fill up to fixed screen columns. JSON is parsed
// with the order-keeping type and often checked against the schema too. One set of sample details
// serves the text, JSON and schema tests, so a number changed there must be followed in their
// expectations.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The first number column ends at column 46 and the second at 60: 38 blanks and the 8 letters of
// "Original" make 46, then 3 blanks and the 11 letters of "Komprimiert" make 60. The rows of the
// table have to meet the same two ends.
const std::string kHeader = "Ergebnis\n" + blanks(38) + "Original   Komprimiert\n";
// Takes 20 columns on screen but 22 bytes, since ö and ß are two bytes each in UTF-8. The blanks
// after a label are therefore counted by hand from its columns, not from size().
const std::string kQuendoLabel = "Größe Quendo Ordner:";
const std::string kOtherLabel = "Größe weiterer Sicherungsquellen:";
const std::string kPackage = "Wir empfehlen Ihnen mit dem folgenden Paket zu starten: ";
const std::string kFilesChecked = "Dateien überprüft: ";

TEST(ResultReportTest, TableWithOtherSources) {
    // Asked from the platform instead of written as a comma, so the expectation holds under
    // whichever separator the formatter finds there.
    const std::string sep = Quendo::Platform::decimalSeparator();
    // The compressed size comes before the original one: 8451523 and 10485760 bytes for the Quendo
    // folder, 520 and 1000 for the other sources. The table prints them the other way round.
    const TCalculationResults results(8451523, 10485760, 520, 1000, Common::KOU_5_GB);
    // 10485760 / 1048576 is exactly 10 MB, and 8451523 / 1048576 is about 8.06, shown as 8 MB.
    // 1000 / 1024 gives 0.98 KB and 520 / 1024 gives 0.51 KB, so sizes below one KB are still
    // shown in KB.
    EXPECT_EQ(formatResultText(results, 3, true),
              kHeader + kQuendoLabel + blanks(21) + "10 MB" + blanks(10) + "8 MB\n" + kOtherLabel +
                  blanks(6) + "0" + sep + "98 KB" + blanks(7) + "0" + sep + "51 KB\n\n" + kPackage +
                  "5 GB\n" + kFilesChecked + "3\n");
}

// A Quendo folder of size 0 shows the two-blank unit, other sources of size 0 "KB";
// without other sources their row is left out.
TEST(ResultReportTest, ZeroSizesNoPackageAndNoOtherSources) {
    const TCalculationResults results(0, 0, 0, 0, Common::KOU_NONE);
    // The digit, a blank and the two-blank unit are as wide as "0 KB", so 20 + 22 + 4 still ends
    // at column 46 and 10 + 4 more at 60. The trailing blanks are part of the expected line.
    const std::string quendoRow = kQuendoLabel + blanks(22) + "0   " + blanks(10) + "0   \n";
    EXPECT_EQ(formatResultText(results, 0, true), kHeader + quendoRow + kOtherLabel + blanks(9) +
                                                      "0 KB" + blanks(10) + "0 KB\n\n" + kPackage +
                                                      "kein\n" + kFilesChecked + "0\n");
    // The same results with the last argument false: the row goes, but the blank line before the
    // package stays.
    EXPECT_EQ(formatResultText(results, 0, false),
              kHeader + quendoRow + "\n" + kPackage + "kein\n" + kFilesChecked + "0\n");
}

TEST(ResultReportTest, JsonHoldsExactCountsInFixedOrder) {
    // Beyond 2^53 a double would lose the last digit.
    const TAsyncFileWalkStatus status(4000000000u, 4100000000u, 9007199254740993ull,
                                      18446744073709551615ull, 1, 2, true, false);
    // The numbers of the status all differ, so two swapped members would show. Both file counts
    // lie above 2147483647 and would turn negative in a signed 32-bit integer; the two Quendo
    // sizes are 2^53 + 1 and 2^64 - 1.
    const std::string text = formatResultJson("Quendo", {"/srv/a/", "b.txt"}, status,
                                              Common::KOU_300_GB, {}, nullptr, "/srv/regeln.json");
    EXPECT_EQ(text.back(), '\n');
    // Searched in the raw text, before parsing, so that the digits as written are tested and not
    // what the parser makes of them.
    EXPECT_NE(text.find("9007199254740993"), std::string::npos) << text;
    EXPECT_NE(text.find("18446744073709551615"), std::string::npos) << text;

    // The ordered type keeps members as they stand in the text. Plain nlohmann::json sorts its
    // keys, and the comparison of the order below would then say nothing about the output.
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "schemaVersion", "quendoDir", "sources", "filterDocument", "filesProcessed",
                        "filesExamined", "quendo", "additional", "recommendedPackageGB",
                        "recommendedPackage", "unreadableFolders", "unreadableExamples"}));
    EXPECT_EQ(json["schemaVersion"].get<int>(), CLI::ReportJson::SCHEMA_VERSION);
    EXPECT_EQ(json["quendoDir"], "Quendo");
    EXPECT_EQ(json["sources"], nlohmann::ordered_json::array({"/srv/a/", "b.txt"}));
    EXPECT_EQ(json["filterDocument"], "/srv/regeln.json");
    EXPECT_EQ(json["filesProcessed"].get<std::uint64_t>(), 4000000000u);
    EXPECT_EQ(json["filesExamined"].get<std::uint64_t>(), 4100000000u);
    EXPECT_EQ(json["quendo"]["compressedBytes"].get<std::uint64_t>(), 9007199254740993ull);
    EXPECT_EQ(json["quendo"]["originalBytes"].get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(json["additional"]["compressedBytes"].get<std::uint64_t>(), 1u);
    EXPECT_EQ(json["additional"]["originalBytes"].get<std::uint64_t>(), 2u);
    EXPECT_EQ(json["recommendedPackageGB"].get<int>(), 300);
    EXPECT_EQ(json["recommendedPackage"], "300 GB");
    // The braces passed for the unreadable folders give a count of 0 and an empty array; both
    // members are written even when there is nothing to report.
    EXPECT_EQ(json["unreadableFolders"].get<int>(), 0);
    EXPECT_EQ(json["unreadableExamples"], nlohmann::ordered_json::array());
    expectMatchesSchema(text);
}

// Folders that could not be read leave the result too low: the table says so in a
// last line, the JSON counts them and names the first ones.
TEST(ResultReportTest, FoldersThatCouldNotBeRead) {
    const TCalculationResults results(0, 0, 0, 0, Common::KOU_3_GB);
    // The table without a warning serves as the base, so each case below also shows that the
    // warning is only appended and changes nothing above it.
    const std::string table = formatResultText(results, 0, false);
    // The count and the list of names are independent. A count of 1 takes the singular sentence.
    // At most three names are shown, and "und weitere" follows when the count is higher than the
    // names shown: 5 folders with four names print three, 2 folders with one name print that one.
    // Without names the parentheses are dropped.
    const struct {
        CLI::ResultReport::TUnreadableFolders unreadable;
        std::string warning;
    } cases[] = {
        {{1, {"/srv/a/"}},
         "Warnung: 1 Ordner konnte nicht gelesen werden; sein Inhalt fehlt im Ergebnis "
         "(/srv/a/).\n"},
        {{5, {"/a/", "/b/", "/c/", "/d/"}},
         "Warnung: 5 Ordner konnten nicht gelesen werden; ihr Inhalt fehlt im Ergebnis "
         "(/a/, /b/, /c/ und weitere).\n"},
        {{2, {"/a/"}},
         "Warnung: 2 Ordner konnten nicht gelesen werden; ihr Inhalt fehlt im Ergebnis "
         "(/a/ und weitere).\n"},
        {{1, {}},
         "Warnung: 1 Ordner konnte nicht gelesen werden; sein Inhalt fehlt im Ergebnis.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatResultText(results, 0, false, c.unreadable), table + c.warning);
    }
    const TAsyncFileWalkStatus status(0, 0, 0, 0, 0, 0, true, false);
    const auto json = nlohmann::ordered_json::parse(
        formatResultJson("Q", {}, status, Common::KOU_3_GB, cases[1].unreadable));
    // The JSON does not shorten to three names as the table does: the same case with 5 folders
    // keeps its four examples, and the count stays 5 beside them.
    EXPECT_EQ(json["unreadableFolders"].get<int>(), 5);
    EXPECT_EQ(json["unreadableExamples"],
              nlohmann::ordered_json::array({"/a/", "/b/", "/c/", "/d/"}));
}

// A name that is not UTF-8 keeps its exact bytes (Base64) beside its readable text.
TEST(ResultReportTest, JsonWithoutPackageAndWithNamesThatAreNoUtf8) {
    const TAsyncFileWalkStatus status(0, 0, 0, 0, 0, 0, true, false);
    TCalculationDetails details;
    // One name that breaks UTF-8 and one that is valid, so the checks below can tell whether the
    // extra member depends on the single name or on the whole list.
    details.excludedFolders = {
        {"/q/Alt\xE9", eExclusionCause::LINK, "", std::nullopt},
        {"/q/gut", eExclusionCause::LINK, "", std::nullopt},
    };
    details.largestFolders = {{"/q/caf\xE9/", 1, 1}};
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, the c would be read as part of the escape and the name would be a different one.
    details.largestTypes = {
        {".d\xF6"
         "c",
         1, 1}};
    // The parser itself refuses ill-formed UTF-8, so getting past this call already shows that no
    // raw byte of these names reached the output. The bytes used are a lone 0xFF, the start of a
    // sequence that is not continued (0xC3, 0xE9) and a continuation byte without a start (0x80).
    const auto json = nlohmann::ordered_json::parse(
        formatResultJson("/srv/Quendo\xFF/", {"/srv/ok/", "/srv/a\xC3/"}, status, Common::KOU_NONE,
                         {2, {"/srv/ok/x/", "/srv/\x80"}}, &details, "/srv/r\xE9gel.json"));
    expectMatchesSchema(json.dump());
    EXPECT_EQ(json["quendoDir"], "/srv/Quendo\uFFFD/");
    // The name has 13 bytes, one more than a multiple of three, which is why the Base64 text ends
    // in two padding signs.
    EXPECT_EQ(json["quendoDirBytes"], "L3Nydi9RdWVuZG//Lw==");
    EXPECT_EQ(json["sources"], nlohmann::ordered_json::array({"/srv/ok/", "/srv/a\uFFFD/"}));
    // Runs parallel to "sources": an entry whose readable text is already exact holds null, so the
    // index of a name is the same in both arrays. "unreadableExamplesBytes" follows the same rule.
    EXPECT_EQ(json["sourcesBytes"], nlohmann::ordered_json::array({nullptr, "L3Nydi9hwy8="}));
    EXPECT_EQ(json["filterDocumentBytes"], "L3Nydi9y6WdlbC5qc29u");
    EXPECT_EQ(json["unreadableExamplesBytes"],
              nlohmann::ordered_json::array({nullptr, "L3Nydi+A"}));
    EXPECT_EQ(json["excluded"]["folders"][0]["path"], "/q/Alt\uFFFD");
    EXPECT_EQ(json["excluded"]["folders"][0]["pathBytes"], "L3EvQWx06Q==");
    // In an array of objects a valid name simply lacks the member; null as a placeholder is needed
    // only where positions have to match.
    EXPECT_FALSE(json["excluded"]["folders"][1].contains("pathBytes"));
    EXPECT_EQ(json["largestFolders"][0]["pathBytes"], "L3EvY2Fm6S8=");
    EXPECT_EQ(json["largestTypes"][0]["typeBytes"], "LmT2Yw==");
    EXPECT_EQ(json["recommendedPackageGB"].get<int>(), 0);
    EXPECT_EQ(json["recommendedPackage"], "kein");
    // Valid names get no such member.
    const auto plain = nlohmann::ordered_json::parse(
        formatResultJson("/srv/Q/", {"/srv/ä/"}, status, Common::KOU_NONE));
    // The ä in the source name is two bytes but valid UTF-8, so it is being ill-formed, not being
    // outside ASCII, that brings in the extra members.
    EXPECT_FALSE(plain.contains("quendoDirBytes") || plain.contains("sourcesBytes"));
}

// Names from the file system cannot steer the terminal or break a line, and wide
// and combining characters keep the columns.
TEST(ResultReportTest, NamesAreEscapedAndTakeTheirColumns) {
    TCalculationDetails details;
    // The names hold, in turn, a terminal control sequence, a line break with a backslash, two
    // wide characters, a combining accent and a byte that is not UTF-8. Sizes of 1024 make the
    // values of the rows alike ("1.0 KB" with the platform's separator), so the rows differ only
    // in the name and its padding.
    details.largestFolders = {{"/q/evil\033[2J", 1024, 1024},
                              {"/q/zwei\nZeilen\\", 1024, 1024},
                              {"/q/\xE6\xBC\xA2\xE5\xAD\x97", 1024, 1024},
                              {"/q/Cafe\xCC\x81", 1024, 1024},
                              {"/q/caf\xE9", 1024, 1024}};
    // An escape sequence closed by the bell character, in the list of excluded folders: that list
    // is printed by its own kind of line and has to escape names as well.
    details.excludedFolders = {{"/q/L\x1B]0;x\a", eExclusionCause::LINK, "", std::nullopt}};
    const std::string text = formatDetailsText(details, 0, Common::KOU_3_GB, false);
    struct TRow {
        std::string shown;
        std::size_t columns;  // on screen
    };
    // The columns include the two blanks of indent. "/q/" and two characters of double width make
    // 2 + 3 + 4 = 9; "Cafe" with a combining accent makes 2 + 3 + 4 + 0 = 9; the byte 0xE9 becomes
    // a backslash and the octal digits 351, so 2 + 3 + 3 + 4 = 12. Where a name can hold a
    // backslash, it is doubled to tell it from an escape, which costs one more column.
    const TRow rows[] = {
        {"  /q/evil\\033[2J", 16},
        Quendo::Platform::BACKSLASH_IN_NAMES ? TRow{"  /q/zwei\\nZeilen\\\\", 19}
                                             : TRow{"  /q/zwei\\nZeilen\\", 18},
        {"  /q/\xE6\xBC\xA2\xE5\xAD\x97", 9},
        {"  /q/Cafe\xCC\x81", 9},
        {"  /q/caf\\351", 12},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shown);
        // The value field is 12 wide: 6 blanks and the 6 characters of the size. It starts at
        // column 46, so the padding is 46 less the columns of the name.
        const std::string values = "      1" + Quendo::Platform::decimalSeparator() + "0 KB";
        // The leading line break pins the row to the start of a line; a match in the middle of
        // another row would not count.
        EXPECT_NE(text.find("\n" + r.shown + blanks(46 - r.columns) + values), std::string::npos)
            << text;
    }
    EXPECT_NE(text.find("  /q/L\\033]0;x\\a (Verknüpfung"), std::string::npos) << text;
    EXPECT_EQ(text.find('\033'), std::string::npos);
    // The line break inside the name must not begin a line of its own.
    EXPECT_EQ(text.find("\nZeilen"), std::string::npos);

    const TCalculationResults results(0, 0, 0, 0, Common::KOU_3_GB);
    // The name tries to open a second warning line. The whole warning has to stay on one line,
    // with the byte 0xFF as octal 377.
    const std::string warning = formatResultText(results, 0, false, {1, {"/q/\nWarnung: \xFF/"}});
    EXPECT_TRUE(warning.ends_with("(/q/\\nWarnung: \\377/).\n")) << warning;
}

// Details of a calculation: a rule that left files out in both groups, the list of
// excluded folders, a link not measured, further hard links in the Quendo folder,
// one folder and one file type.
TCalculationDetails sampleDetails() {
    TCalculationDetails details;
    CalculationDetails::TLedgerRow rule;
    rule.cause = eExclusionCause::FILE_RULE;
    rule.rule = "Programm- und Arbeitsdateien";
    rule.patternType = KuvoOnlineFilter::Common::eFilterPatternType::FPAT_END_WITH;
    rule.applyToFile = true;
    // Number of files first, then their original bytes; the same order holds for the other sums in
    // this sample.
    rule.quendo = {2, 2048};
    rule.additional = {1, 1024};
    // Only the Quendo part is set, so the group of the other sources should get no row for this
    // cause.
    CalculationDetails::TLedgerRow list;
    list.cause = eExclusionCause::EXCLUDED_FOLDER;
    list.quendo = {3, 1024};
    details.exclusions = {rule, list};
    // The first folder carries a measured sum, the second none. The text and the JSON have to tell
    // "not measured" from a sum of zero.
    details.excludedFolders = {{"/q/Prog", eExclusionCause::EXCLUDED_FOLDER, "/q/prog",
                                CalculationDetails::TFileSum{3, 1024}},
                               {"/q/Archiv", eExclusionCause::LINK, "", std::nullopt}};
    details.furtherLinks.quendo = {2, 2048};
    // Here the original size (4096) comes before the compressed one (2048), the reverse of the
    // order in TCalculationResults.
    details.largestFolders = {{"/q/Daten", 4096, 2048}};
    details.largestTypes = {{"", 4096, 2048}};
    return details;
}

TEST(ResultReportTest, DetailsFollowTheTableInGroups) {
    const std::string sep = Quendo::Platform::decimalSeparator();
    // Fills the name to 44 columns after an indent of 2, so values start at column 46. It counts
    // bytes with size() and therefore suits ASCII names only: "Weitere Hardlinks (nur einmal
    // gezählt)" has 38 columns but 39 bytes, would come out one blank short, and is written by
    // hand below.
    const auto row = [](const std::string& name, const std::string& values) {
        return "  " + name + blanks(44 - name.size()) + values + "\n";
    };
    // 2048 bytes of 3 GB are about 0.00006 %, shown as 0.0 %. The distance to the next package is
    // what is left in the current one: 3221225472 - 2048 bytes, rounded to 3.0 GB, and not the gap
    // up to 5 GB.
    const std::string headroom = "\nPaketauslastung: 2" + sep + "0 KB von 3 GB belegt (0" + sep +
                                 "0 %). Bis zum nächsten Paket (5 GB) bleiben 3" + sep + "0 GB.\n";
    const std::string sizes = "\nGrößte Ordner" + blanks(33) + "    Original   Komprimiert\n" +
                              row("/q/Daten", "      4" + sep + "0 KB        2" + sep + "0 KB") +
                              "\nGrößte Dateitypen" + blanks(29) + "    Original   Komprimiert\n" +
                              row("ohne Endung", "      4" + sep + "0 KB        2" + sep + "0 KB");
    // The exclusions have their own columns: after 46 columns of name the number of files takes 9
    // and the original size 14. There is no compressed size, since these files are not part of the
    // backup.
    const std::string title =
        "\nVon der Sicherung ausgenommen" + blanks(17) + "  Dateien      Original\n";
    const std::string folders =
        "Ausgenommene Ordner:\n" + row("/q/Prog", "        3        1" + sep + "0 KB") +
        "  /q/Archiv (Verknüpfung oder Laufwerk, nicht gemessen: --measure-excluded)\n";
    // Compares the whole text, which also fixes the order of the blocks: exclusions by group,
    // excluded folders, largest folders, file types, headroom. The second group shows one row
    // only, as the folder list and the hard links have no files there.
    EXPECT_EQ(formatDetailsText(sampleDetails(), 2048, Common::KOU_3_GB, true),
              title + "Quendo Ordner:\n" +
                  row("Programm- und Arbeitsdateien", "        2        2" + sep + "0 KB") +
                  row("Ausgeschlossene Ordner", "        3        1" + sep + "0 KB") +
                  "  Weitere Hardlinks (nur einmal gezählt)" + blanks(6) + "        2        2" +
                  sep + "0 KB\n" + "Weitere Sicherungsquellen:\n" +
                  row("Programm- und Arbeitsdateien", "        1        1" + sep + "0 KB") +
                  folders + sizes + headroom);
    // Without other sources one group; without a package the headroom says so.
    const std::string alone = formatDetailsText(sampleDetails(), 2048, Common::KOU_NONE, false);
    EXPECT_EQ(alone.find("Weitere Sicherungsquellen:"), std::string::npos) << alone;
    // rfind with position 0 can match at the start only, so the result 0 means "begins with". The
    // row follows the title directly: with a single group the heading "Quendo Ordner:" is left out
    // too.
    EXPECT_EQ(
        alone.rfind(
            title + row("Programm- und Arbeitsdateien", "        2        2" + sep + "0 KB"), 0),
        0u)
        << alone;
    EXPECT_TRUE(alone.ends_with("\nPaketauslastung: Kein Paket ist groß genug.\n")) << alone;
}

// The five members follow the existing ones, which stay as they were.
TEST(ResultReportTest, JsonDetailsFollowTheExistingMembers) {
    const TAsyncFileWalkStatus status(5, 9, 1024, 4096, 1024, 1024, true, false);
    const TCalculationDetails details = sampleDetails();
    const auto json = nlohmann::ordered_json::parse(
        formatResultJson("Q", {"/e/"}, status, Common::KOU_3_GB, {}, &details, "eingebaut"));
    const auto plain = nlohmann::ordered_json::parse(
        formatResultJson("Q", {"/e/"}, status, Common::KOU_3_GB, {}, nullptr, "eingebaut"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
        // Each member that the document without details has must have the same value in the one
        // with them. Together with the count of five more and the check of the last five names,
        // this shows that details only append.
        if (plain.contains(key)) {
            EXPECT_EQ(value, plain[key]) << key;
        }
    }
    EXPECT_EQ(keys.size(), plain.size() + 5);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"excluded", "hardLinks", "largestFolders", "largestTypes",
                                        "package"}));

    // The rows keep the order of the exclusions in the details: the file rule first, the folder
    // list second.
    const auto& rule = json["excluded"]["rules"][0];
    EXPECT_EQ(rule["rule"], "Programm- und Arbeitsdateien");
    EXPECT_EQ(rule["kind"], "rule");
    // Written without the FPAT_ prefix of the enumerator.
    EXPECT_EQ(rule["patternType"], "END_WITH");
    EXPECT_EQ(rule["appliesTo"], nlohmann::ordered_json::array({"files"}));
    EXPECT_EQ(rule["quendo"]["files"].get<int>(), 2);
    EXPECT_EQ(rule["additional"]["originalBytes"].get<int>(), 1024);
    EXPECT_EQ(json["excluded"]["rules"][1]["kind"], "folderList");
    const auto& link = json["excluded"]["folders"][1];
    EXPECT_EQ(link["kind"], "link");
    EXPECT_TRUE(link["rule"].is_null());
    // Null stands for "not measured"; a 0 would claim an empty folder.
    EXPECT_TRUE(link["originalBytes"].is_null());
    // The entry of the folder list is passed on in its own spelling, beside the path as found,
    // which differs in case ("/q/prog" and "/q/Prog").
    EXPECT_EQ(json["excluded"]["folders"][0]["rule"], "/q/prog");
    EXPECT_EQ(json["hardLinks"]["quendo"]["furtherLinks"].get<int>(), 2);
    EXPECT_EQ(json["hardLinks"]["quendo"]["originalBytes"].get<int>(), 2048);
    EXPECT_EQ(json["hardLinks"]["additional"]["furtherLinks"].get<int>(), 0);
    EXPECT_EQ(json["largestFolders"][0]["path"], "/q/Daten");
    EXPECT_EQ(json["largestTypes"][0]["type"], "");
    EXPECT_EQ(json["largestTypes"][0]["compressedBytes"].get<int>(), 2048);
    // The share is taken from the compressed bytes of both groups, 1024 + 1024 = 2048, over the 3
    // GB of the package. The original sizes do not enter into it.
    EXPECT_DOUBLE_EQ(json["package"]["usedShare"].get<double>(), 2048 / (3 * 1073741824.0));
    EXPECT_EQ(json["package"]["nextPackageGB"].get<int>(), 5);
    EXPECT_EQ(json["package"]["bytesToNext"].get<std::uint64_t>(), 3 * 1073741824ull - 2048);

    const std::string noneText =
        formatResultJson("Q", {}, status, Common::KOU_NONE, {}, &details, "eingebaut");
    const auto none = nlohmann::ordered_json::parse(noneText);
    // Without a fitting package the three members are still written, as null, so a reader can rely
    // on the names being there.
    for (const char* key : {"usedShare", "nextPackageGB", "bytesToNext"}) {
        EXPECT_TRUE(none["package"][key].is_null()) << key;
    }
    expectMatchesSchema(json.dump());
    expectMatchesSchema(noneText);
}

// The schema is strict: a document that differs from what the program writes in a
// member, a type or the version is refused, with the place of the fault.
TEST(ResultReportTest, TheSchemaRefusesOtherDocuments) {
    // Without a validator nothing could be refused and the cases below would fail for no reason of
    // the program. The macro leaves the test body here.
    if (!Quendo::Testing::checksTheSchema()) GTEST_SKIP() << "no schema validator here";
    const TAsyncFileWalkStatus status(5, 9, 1024, 4096, 1024, 1024, true, false);
    const TCalculationDetails details = sampleDetails();
    const auto valid = nlohmann::ordered_json::parse(
        formatResultJson("Q", {"/e/"}, status, Common::KOU_3_GB, {}, &details, "eingebaut"));
    using Json = nlohmann::ordered_json;
    // Each case makes one change to a valid document and names a piece of the message expected for
    // it, mostly with the path of the member. std::function gives the lambdas, each of its own
    // type, one common type for the array. Besides types and missing members the cases cover rules
    // between members: the details come together or not at all, and a list of exact bytes holding
    // nothing but null is refused.
    const struct {
        const char* change;
        std::function<void(Json&)> apply;
        const char* fault;
    } cases[] = {
        {"another version", [](Json& j) { j["schemaVersion"] = 2; },
         ".schemaVersion: 1 was expected"},
        {"a member more", [](Json& j) { j["extra"] = 1; }, "'extra' was unexpected"},
        {"a member less", [](Json& j) { j.erase("filesExamined"); },
         "'filesExamined' is a required"},
        {"a negative count", [](Json& j) { j["filesProcessed"] = -1; }, ".filesProcessed: -1"},
        {"bytes as text", [](Json& j) { j["quendo"]["originalBytes"] = "1024"; },
         ".quendo.originalBytes: '1024' is not of type 'integer'"},
        {"no such package", [](Json& j) { j["recommendedPackageGB"] = 4; },
         ".recommendedPackageGB: 4"},
        {"details in part", [](Json& j) { j.erase("package"); }, "'package' is a dependency"},
        {"a pattern type on the folder list",
         [](Json& j) { j["excluded"]["rules"][1]["patternType"] = "CONTAIN"; },
         ".excluded.rules[1]"},
        {"a rule without its kind", [](Json& j) { j["excluded"]["rules"][0].erase("appliesTo"); },
         "'appliesTo' is a required"},
        {"an unknown exclusion", [](Json& j) { j["excluded"]["folders"][0]["kind"] = "other"; },
         ".excluded.folders[0].kind: 'other'"},
        {"no filter document", [](Json& j) { j.erase("filterDocument"); },
         "'filterDocument' is a required"},
        {"a relative filter document", [](Json& j) { j["filterDocument"] = "regeln.json"; },
         ".filterDocument: 'regeln.json'"},
        {"exact bytes that are no Base64", [](Json& j) { j["quendoDirBytes"] = "Q=="; },
         ".quendoDirBytes: 'Q=='"},
        {"exact bytes of no name", [](Json& j) { j["sourcesBytes"] = Json::array({nullptr}); },
         ".sourcesBytes: [None]"},
        {"hard links without their bytes",
         [](Json& j) { j["hardLinks"]["quendo"].erase("originalBytes"); },
         ".hardLinks.quendo: 'originalBytes' is a required"},
        {"eleven examples",
         [](Json& j) { j["unreadableExamples"] = Json(std::vector<std::string>(11, "/a/")); },
         ".unreadableExamples: "},
    };
    // The unchanged document has to pass first; only then does a violation in the loop come from
    // the change.
    EXPECT_EQ(schemaViolations(valid.dump()), "");
    for (const auto& c : cases) {
        // A fresh copy for each case, so that changes do not add up.
        Json changed = valid;
        c.apply(changed);
        EXPECT_THAT(schemaViolations(changed.dump()), ::testing::HasSubstr(c.fault)) << c.change;
    }
    // A text cut off in the middle is reported like any other violation and does not end in an
    // exception.
    EXPECT_THAT(schemaViolations("{\"schemaVersion\": 1,"),
                ::testing::HasSubstr("no JSON document"));
}

// The message is put between single quotes unchanged, and the second sentence stands on its own
// line.
TEST(ResultReportTest, ErrorText) {
    EXPECT_EQ(calculationErrorText("Datei kaputt"),
              "Bei der Berechnung ist ein Fehler aufgetreten: 'Datei kaputt'.\n"
              "Das Programm wird beendet.\n");
}

}  // namespace
