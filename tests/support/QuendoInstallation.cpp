/*
 * Writes a fixed tree of files below a temporary folder, adds one link to a folder and one to a
 * file, and offers filesBelow to count what a walk of such a tree should find. The files come
 * first because they create the parent folders in which the links are then placed.
 */
#include "tests/support/QuendoInstallation.h"

#include <filesystem>

namespace Quendo::Testing {

TQuendoInstallation::TQuendoInstallation(const TTempDir& temp)
    : quendo(temp / "Quendo"),
      further(temp / "Weitere"),
      link(temp / "Quendo/Daten/Archiv"),
      behindLink(temp / "Archiv") {
    const auto file = [&](const std::string& path, std::uint64_t size) {
        temp.writeFile("Quendo/" + path, size);
    };
    file("Stand.ini", 40);
    file("Mavrek/Prog/ident.mk", 14);
    file("Mavrek/Prog/Mavrek.exe", 3'500'000);
    file("Mavrek/Prog/Module/Druck.dat", 1'000);
    file("Prog/QFibu.exe", 2'000'000);
    file("Programme/Notiz.txt", 500);
    file("Hilfe/Handbuch/Fibu.pdf", 300'000);
    file("Daten/Dokumente/Rechnung 2024-017.pdf", 245'760);
    file("Daten/Dokumente/Angebot Mustermann.docx", 98'304);
    file("Daten/Dokumente/~$Angebot Mustermann.docx", 162);
    file("Daten/Dokumente/Notizen.txt", 12'288);
    file("Daten/Bilder/Firmenlogo.jpg", 327'680);
    file("Daten/Bilder/Briefkopf.PNG", 65'536);
    file("Daten/Fibu/Buchungen.db", 4'000'000);
    file("Daten/Fibu/QdVerFibu.dll", 4'096);
    file("Daten/Fibu/setup.exe", 1'000'000);
    file("Daten/Fibu/Export.tmp", 32'768);
    file("Daten/Fibu/Index.ds1", 1'000);
    file("Daten/Fibu/PrivateSxS/manifest.xml", 800);
    file("Daten/Fibu/PrivateSxS/Eigene/behalten.txt", 900);
    file("Daten/Lohn/Lohnjournal 2024.xlsx", 49'152);
    file("Daten/Lohn/MLohn 2010.zip", 5'000);
    file("Daten/Kennung", 77);
    file("Sicherung/FIBU_2024-06-30.DSI", 655'360);
    file("Sicherung/Quendo DVD 2023.iso", 700'000);
    // These two files make up BEHIND_LINK_FILES and BEHIND_LINK_BYTES (400'000 + 3'000 = 403'000),
    // so change them together with the constants.
    temp.writeFile("Archiv/alt.pdf", 400'000);
    temp.writeFile("Archiv/2023/Beleg.txt", 3'000);
    std::filesystem::create_directory_symlink(behindLink, link);
    std::filesystem::create_symlink(quendo + "/Prog/QFibu.exe", quendo + "/Daten/QFibu.exe");
    temp.writeFile("Weitere/Brief.docx", 70'000);
    temp.writeFile("Weitere/install.exe", 100'000);
    temp.writeFile("Weitere/Fotos/Urlaub.jpg", 200'000);
}

TFileTotals filesBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    TFileTotals totals;
    // By default the iterator does not descend into links to folders, so nothing behind them is
    // counted.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Must be asked first, since is_directory and is_regular_file follow links: the link
        // Daten/QFibu.exe would otherwise add the 2'000'000 bytes of its target a second time.
        // Here it adds one file and no bytes.
        if (entry.is_symlink()) {
            if (!entry.is_directory()) ++totals.files;
        } else if (entry.is_regular_file()) {
            ++totals.files;
            totals.bytes += entry.file_size();
        }
    }
    return totals;
}

}  // namespace Quendo::Testing
