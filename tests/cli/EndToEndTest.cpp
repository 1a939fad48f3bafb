// The built kuvo-online-check run as a child process on trees the tests write:
// sums and counts checked against figures computed here from the written tree,
// exit codes and messages of refused input, the filter document's origin, and the
// demo installation of the build (permissions and interrupts: EndToEndPosixTest.cpp).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "tests/cli/EndToEndFixture.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/QuendoInstallation.h"

namespace {

using nlohmann::json;

const std::string kNoInstallation =
    kPrefix + "Das gewählte Zielverzeichnis ist keine gültige Quendo-Installation.\n";
const std::string kDriveRoot =
    kPrefix + "Das Stammverzeichnis des Laufwerks ist keine gültige Quendo Installation.\n" +
    kPrefix + "Bitte wählen Sie ein gültiges Quendo-Verzeichnis aus.\n";

constexpr double EXCLUDED = -1;

struct TTreeFile {
    std::string path;
    std::uint64_t size;
    double rate;  // compression rate of the extension, or EXCLUDED
    bool inQuendo;
};

std::uint64_t compressed(const TTreeFile& f) {
    return f.rate == EXCLUDED ? 0
                              : static_cast<std::uint64_t>(
                                    std::nearbyint(static_cast<double>(f.size) * (f.rate * 1.3)));
}

// The smallest package that holds the compressed bytes (whole GiB, halves up).
int expectedPackage(std::uint64_t compressedBytes) {
    const double gib = static_cast<double>(compressedBytes) / 1073741824.0;
    if (gib < 3) return 3;
    const double rounded = std::floor(gib + 0.5);
    for (const int gb : {3,  5,  10, 15,  20,  25,  30,  35,  40,  45,  50,  60,
                         70, 80, 90, 100, 125, 150, 175, 200, 225, 250, 275, 300}) {
        if (gb >= rounded) return gb;
    }
    return 0;
}

// Sources outside the Quendo folder, inside it (not counted twice), a single file,
// and a sibling whose name begins with the Quendo folder's name; rates of known
// extensions with halves rounded to even; exclusions by rule and by folder.
TEST_F(EndToEndTest, JsonSumsOfAGeneratedTree) {
    const std::vector<TTreeFile> files = {
        {"Quendo/Stand.ini", 0, 0.85, true},
        {"Quendo/Mavrek/Prog/ident.mk", 0, EXCLUDED, true},
        {"Quendo/Mavrek/Prog/prog.dat", 9000, EXCLUDED, true},
        {"Quendo/Daten/Rechnung.PDF", 4000000000ull, 0.62, true},
        {"Quendo/Daten/Kurz.pdf", 750, 0.62, true},
        {"Quendo/Daten/Notizen.txt", 123000, 0.4, true},
        {"Quendo/Fotos/Foto.jpg", 3000000000ull, 0.91, true},
        {"Quendo/Fotos/klein.jpg", 1500, 0.91, true},
        {"Quendo/Daten/LIESMICH", 10000, 0.27, true},
        {"Quendo/Daten/daten.xyz", 150, 0.3, true},
        {"Quendo/Daten/setup.exe", 5000, EXCLUDED, true},
        {"Extra/Bericht.pdf", 1000000, 0.62, false},
        {"Extra/Unter/notiz.txt", 2000, 0.4, false},
        {"Extra/Export.TMP", 3000, EXCLUDED, false},
        {"Einzeln/Bild.jpg", 3000, 0.91, false},
        {"Quendo2/x.txt", 4000, 0.4, false},
    };
    for (const auto& f : files) temp.writeFile(f.path, f.size);
    temp.writeFile("Einzeln/nicht gewaehlt.txt", 5000);

    std::uint64_t quendoOrg = 0, quendoComp = 0, otherOrg = 0, otherComp = 0;
    std::uint32_t processed = 0;
    for (const auto& f : files) {
        (f.inQuendo ? quendoOrg : otherOrg) += f.size;
        (f.inQuendo ? quendoComp : otherComp) += compressed(f);
        if (f.rate != EXCLUDED) ++processed;
    }

    const std::vector<std::string> sources = {"Extra/", "Quendo/Daten", temp / "Einzeln/Bild.jpg",
                                              "Quendo2"};
    std::vector<std::string> args = {"--json", "Quendo"};
    args.insert(args.end(), sources.begin(), sources.end());
    const auto result = run(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const auto output = json::parse(result.out);
    EXPECT_EQ(output["quendoDir"], "Quendo");
    EXPECT_EQ(output["sources"].get<std::vector<std::string>>(), sources);
    EXPECT_EQ(output["filesProcessed"].get<std::uint32_t>(), processed);
    EXPECT_EQ(output["filesExamined"].get<std::size_t>(), files.size());
    EXPECT_EQ(output["quendo"]["originalBytes"].get<std::uint64_t>(), quendoOrg);
    EXPECT_EQ(output["quendo"]["compressedBytes"].get<std::uint64_t>(), quendoComp);
    EXPECT_EQ(output["additional"]["originalBytes"].get<std::uint64_t>(), otherOrg);
    EXPECT_EQ(output["additional"]["compressedBytes"].get<std::uint64_t>(), otherComp);
    const int package = expectedPackage(quendoComp + otherComp);
    EXPECT_EQ(output["recommendedPackageGB"].get<int>(), package);
    EXPECT_EQ(output["recommendedPackage"], std::to_string(package) + " GB");
}

TEST_F(EndToEndTest, GermanResultTable) {
    temp.writeFile("Quendo/Daten/a.pdf", 10485760);  // 8451522.56 compressed
    temp.writeFile("Extra/e.txt", 1000);             // 520 compressed
    const std::string header = "Ergebnis\n" + std::string(38, ' ') + "Original   Komprimiert\n";
    const std::string footer =
        "Wir empfehlen Ihnen mit dem folgenden Paket zu starten: 3 GB\n" + kProgress;
    const std::string quendoRow =
        "Größe Quendo Ordner:" + std::string(21, ' ') + "10 MB" + std::string(10, ' ') + "8 MB\n";

    const std::string table = header + quendoRow +
                              "Größe weiterer Sicherungsquellen:" + std::string(6, ' ') +
                              "0.98 KB" + std::string(7, ' ') + "0.51 KB\n\n" + footer + "3\n";
    const auto withSources = run({"--brief", "Quendo/", "Extra"});
    EXPECT_EQ(withSources.exitCode, 0) << withSources.err;
    EXPECT_EQ(withSources.out, table);

    const auto alone = run({"Quendo", "--brief"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.out, header + quendoRow + "\n" + footer + "2\n");

    // Without --brief the details follow the same lines.
    const auto detailed = run({"Quendo/", "Extra"});
    EXPECT_EQ(detailed.exitCode, 0) << detailed.err;
    EXPECT_EQ(detailed.out.rfind(table + "\nVon der Sicherung ausgenommen", 0), 0u) << detailed.out;
    for (const char* section : {"\nQuendo Ordner:\n  Ausgeschlossene Ordner", "\nGrößte Ordner",
                                "\nGrößte Dateitypen", "\n  .pdf", "\nPaketauslastung: "}) {
        EXPECT_NE(detailed.out.find(section), std::string::npos) << section;
    }
}

// The details of a generated installation: --json names what was left out, the
// link stays unmeasured unless --measure-excluded asks for it, and --brief keeps
// the members of the result alone.
TEST_F(EndToEndTest, JsonDetailsAndFoldersMeasuredOnRequest) {
    const Quendo::Testing::TQuendoInstallation installation(temp);
    const auto linkOf = [&](const json& output) {
        for (const auto& folder : output["excluded"]["folders"]) {
            if (folder["path"] == installation.link) return folder;
        }
        return json();
    };
    const auto plain = run({"--json", installation.quendo});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto output = json::parse(plain.out);
    EXPECT_EQ(linkOf(output)["kind"], "link");
    EXPECT_TRUE(linkOf(output)["originalBytes"].is_null());
    EXPECT_EQ(output["largestFolders"][0]["path"], temp / "Quendo/Daten/Fibu");
    EXPECT_EQ(output["package"]["nextPackageGB"].get<int>(), 5);

    const auto measured = run({"--json", "--measure-excluded", installation.quendo});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    const auto measuredOutput = json::parse(measured.out);
    EXPECT_EQ(linkOf(measuredOutput)["originalBytes"].get<std::uint64_t>(),
              Quendo::Testing::TQuendoInstallation::BEHIND_LINK_BYTES);
    // Measured, not counted.
    EXPECT_EQ(measuredOutput["quendo"], output["quendo"]);

    const auto brief = run({"--json", "--brief", installation.quendo});
    ASSERT_EQ(brief.exitCode, 0) << brief.err;
    const auto briefOutput = json::parse(brief.out);
    EXPECT_EQ(briefOutput.size(), output.size() - 5);
    EXPECT_FALSE(briefOutput.contains("excluded"));
}

// The output does not depend on how many threads read the folders: the same bytes at
// 1, 2 and 8 threads, with the details (ledger, largest lists and their ties, hard
// links counted once across the sources).
TEST_F(EndToEndTest, JsonIsTheSameAtEveryThreadCount) {
    const Quendo::Testing::TQuendoInstallation installation(temp);
    for (int i = 0; i < 24; ++i) {
        const std::string folder =
            "Quendo/Daten/M" + std::to_string(i % 5) + "/J" + std::to_string(i);
        for (const char* name : {"/a.pdf", "/b.tmp", "/c.Doc", "/d"})
            temp.writeFile(folder + name, 2048);
    }
    std::filesystem::create_hard_link(temp / "Quendo/Daten/M1/J1/a.pdf",
                                      temp / "Quendo/Daten/M2/J2/a.tmp");
    std::filesystem::create_hard_link(temp / "Quendo/Daten/M1/J1/b.tmp",
                                      temp / "Weitere/b-again.pdf");
    const std::vector<std::string> sources = {installation.quendo, installation.further};
    std::string alone;
    for (const char* threads : {"1", "2", "8", "8"}) {
        SCOPED_TRACE(threads);
        std::vector<std::string> args = {"--json", "--threads", threads};
        args.insert(args.end(), sources.begin(), sources.end());
        const auto result = run(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        if (alone.empty()) {
            alone = result.out;
            // Where the listing tells no link count, each link is a file of its own.
            const json links = json::parse(alone)["hardLinks"];
            EXPECT_EQ(links["quendo"]["furtherLinks"].get<int>() +
                          links["additional"]["furtherLinks"].get<int>(),
                      Quendo::Platform::LISTING_TELLS_LINK_COUNT ? 2 : 0)
                << alone;
        } else {
            EXPECT_EQ(result.out, alone);
        }
    }
}

// --why walks nothing and explains each path; a missing one makes the exit code 2.
TEST_F(EndToEndTest, WhyExplainsPathsWithTheRulesOfTheSelection) {
    const Quendo::Testing::TQuendoInstallation installation(temp);
    const std::string notes = temp / "Quendo/Daten/Dokumente/Notizen.txt";
    const auto result = run({"--why", "Quendo/Daten/Fibu/setup.exe", "--why", notes, "Quendo"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Quendo/Daten/Fibu/setup.exe (geprüft als " + temp / "Quendo/Daten/Fibu/setup.exe" +
                  ")\n"
                  "  Ergebnis: von der Sicherung ausgenommen\n"
                  "  Quelle: Quendo Ordner (" +
                  installation.quendo +
                  ")\n"
                  "  Regel: Programm- und Arbeitsdateien (Dateiregel, endet mit), Muster »*.exe«\n"
                  "  Größe: 976.6 KB (1000000 Bytes)\n\n" +
                  notes +
                  "\n"
                  "  Ergebnis: wird gesichert\n"
                  "  Quelle: Quendo Ordner (" +
                  installation.quendo +
                  ")\n"
                  "  Regel: keine\n"
                  "  Größe: 12.0 KB (12288 Bytes)\n"
                  "  Rate: 0.4 × 1.3 = 0.52\n"
                  "  Geschätzt: 6.2 KB (6390 Bytes)\n\n");

    const auto missing = run(
        {"--json", "--why", "Quendo/Fehlt.txt", "--why", "Quendo/Daten/Archiv/alt.pdf", "Quendo"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, kPrefix + "»Quendo/Fehlt.txt« wurde nicht gefunden.\n");
    const auto output = json::parse(missing.out)["explanations"];
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0]["result"], "missing");
    EXPECT_EQ(output[1]["result"], "notReached");
    EXPECT_EQ(output[1]["notFollowed"], installation.link);
}

TEST_F(EndToEndTest, InvalidQuendoFolderIsRefused) {
    temp.makeFolder("Leer");
    temp.writeFile("Datei.txt", 10);
    const struct {
        std::string dir;
        std::string err;
    } cases[] = {
        {"Leer", kNoInstallation},
        {"Fehlt/", kNoInstallation},
        {"Datei.txt", kNoInstallation},
        {"", kNoInstallation},
        {"/", kDriveRoot},
        {"Quendo/../..//../../../../../../..", kDriveRoot},
    };
    for (const auto& c : cases) {
        const auto result = run({"--json", c.dir});
        EXPECT_EQ(result.exitCode, 2) << c.dir;
        EXPECT_EQ(result.err, c.err) << c.dir;
        EXPECT_EQ(result.out, "") << c.dir;
    }
}

// A rule from a document that backtracks without end on a name: without bounds on
// matching this would run for hours; the calculation stops at once naming the rule.
TEST_F(EndToEndTest, RuleThatBacktracksWithoutEndStopsTheCalculation) {
    const std::string name = std::string(40, 'a') + "!";
    temp.writeFile("Quendo/Daten/" + name, 10);
    writeText(temp / "regel.json", filterDocument("CUSTOM", {"(a+)+$"}));
    const auto result = run({"--filter", "regel.json", "Quendo"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              kPrefix +
                  "Bei der Berechnung ist ein Fehler aufgetreten: 'filter rule \"Test\" "
                  "cannot decide on \"" +
                  name + "\": matching failed: match limit exceeded'.\n" + kPrefix +
                  "Das Programm wird beendet.\n");
}

TEST_F(EndToEndTest, UnusableFilterDocumentIsRefused) {
    writeText(temp / "kaputt.json", "{\"FilterSettings\": ");
    writeText(temp / "regel.json", filterDocument("CUSTOM", {"^(unclosed$"}));
    const struct {
        std::string file;
        std::string start;
        std::string detail;
    } cases[] = {
        {"kaputt.json", kPrefix + "Die Filterdatei »kaputt.json« ist fehlerhaft: ", "parse error"},
        {"regel.json", kPrefix + "Die Filterdatei »regel.json« ist fehlerhaft: ",
         "filter rule \"Test\", pattern \"^(unclosed$\": missing closing parenthesis at offset 11"},
        {"fehlt.json", kPrefix + "Die Filterdatei »fehlt.json« kann nicht gelesen werden: ",
         "Sie existiert nicht.\n"},
    };
    for (const auto& c : cases) {
        const auto result = run({"--filter", c.file, "Quendo"});
        EXPECT_EQ(result.exitCode, 2) << c.file;
        EXPECT_EQ(result.err.rfind(c.start, 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.detail, c.start.size()), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << c.file;
    }
}

TEST_F(EndToEndTest, WrongCommandLineAndMissingSource) {
    const auto noFolder = run({});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_NE(noFolder.err.find("QUENDO_DIR"), std::string::npos);
    const auto missing = run({"Quendo", "Fehlt/"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, kPrefix + "Die Sicherungsquelle »Fehlt/« wurde nicht gefunden.\n");
}

// The installation reached through a link while its real folder is a source too, a
// source behind a link inside the installation, and a source that is a link to a
// file: every file is counted once, none is left out.
TEST_F(EndToEndTest, EveryFileCountedOnceHoweverItIsReached) {
    writeInstallation("data/q");
    temp.writeFile("data/x.txt", 100);
    Quendo::Testing::makeFolderLink("data", temp / "alias");
    const auto aliased = run({"--json", "alias/q", "data"});
    ASSERT_EQ(aliased.exitCode, 0) << aliased.err;
    const auto aliasedJson = json::parse(aliased.out);
    EXPECT_EQ(aliasedJson["filesExamined"].get<int>(), 3);
    EXPECT_EQ(aliasedJson["additional"]["originalBytes"].get<std::uint64_t>(), 100u);

    temp.writeFile("Else/e.bin", 7000);
    temp.makeFolder("Quendo/Daten");
    Quendo::Testing::makeFolderLink(Quendo::Testing::nativePath("../../Else"),
                                    temp / "Quendo/Daten/link");
    writeText(temp / "f.json", "{}");
    const auto behindLink = run({"--filter", "f.json", "--json", "Quendo/", "Quendo/Daten/link/"});
    ASSERT_EQ(behindLink.exitCode, 0) << behindLink.err;
    EXPECT_EQ(json::parse(behindLink.out)["additional"]["originalBytes"].get<std::uint64_t>(),
              7000u);

    temp.writeFile("Datei/ziel.pdf", 5000);
    // Only where the system's listings tell a link to a file (see makeFileLink).
    if (Quendo::Testing::makeFileLink(Quendo::Testing::nativePath("Datei/ziel.pdf"),
                                      temp / "verweis.pdf")) {
        const auto fileLink = run({"--json", "Quendo", "verweis.pdf"});
        ASSERT_EQ(fileLink.exitCode, 0) << fileLink.err;
        EXPECT_EQ(json::parse(fileLink.out)["additional"]["originalBytes"].get<std::uint64_t>(),
                  5000u);
    }
}

// The document below "tools/Interne Tools" of the installation's base folder (the
// folder with the marker file above the program) replaces the built-in rules;
// --filter replaces both.
TEST_F(EndToEndTest, FilterDocumentOfTheBaseFolder) {
    temp.writeFile("Quendo/a.txt", 1000);  // 520 compressed
    temp.writeFile("Quendo/b.pdf", 1000);  // 806 compressed
    const std::string program = temp / ("Basis/bin/" + kProgramName);
    temp.writeFile("Basis/application.base.marker");
    temp.makeFolder("Basis/bin");
    std::filesystem::copy_file(kProgram, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    writeText(temp / "Basis/tools/Interne Tools/kolfilter.json",
              filterDocument("END_WITH", {"*.txt"}));
    writeText(temp / "ohne-pdf.json", filterDocument("END_WITH", {"*.pdf"}));

    const auto compressedBytes = [&](const std::vector<std::string>& args) {
        const auto result = runProgram(program, args, temp.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return json::parse(result.out)["quendo"]["compressedBytes"].get<std::uint64_t>();
    };
    EXPECT_EQ(compressedBytes({"--json", "Quendo"}), 806u);
    EXPECT_EQ(compressedBytes({"--json", "--filter", "ohne-pdf.json", "Quendo"}), 520u);
    // The same program without the base folder's document uses the built-in rules.
    std::filesystem::remove(temp / "Basis/tools/Interne Tools/kolfilter.json");
    EXPECT_EQ(compressedBytes({"--json", "Quendo"}), 1326u);
}

// The installation the build writes for the run script is accepted and shows
// files left out by the built-in rules.
TEST(DemoInstallationTest, IsMeasured) {
    const auto result = runProgram(kProgram, {"--json", KUVO_DEMO_INSTALLATION "/"}, "/");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto output = json::parse(result.out);
    EXPECT_GT(output["filesExamined"].get<int>(), output["filesProcessed"].get<int>());
    EXPECT_GT(output["quendo"]["compressedBytes"].get<std::uint64_t>(), 0u);
    EXPECT_LT(output["quendo"]["compressedBytes"].get<std::uint64_t>(),
              output["quendo"]["originalBytes"].get<std::uint64_t>());
}

}  // namespace
