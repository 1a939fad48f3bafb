/*
 * Builds a folder tree of fixed names and sizes below a temporary folder, and lists and sums what
 * such a tree holds. The constructor fills the installation, the folder behind the link and the
 * further source, making each link after its target. entriesBelow walks recursively through the
 * platform's listing, and filesBelow adds up its result without the folder links, so both rest on
 * the same view of what a link is.
 */
#include "tests/support/QuendoInstallation.h"

#include <stdexcept>

#include "platform/FileSystem.h"
#include "tests/support/Links.h"

namespace Quendo::Testing {

TQuendoInstallation::TQuendoInstallation(const TTempDir& temp)
    : quendo(temp / "Quendo"),
      further(temp / "Weitere"),
      link(temp / "Quendo/Daten/Archiv"),
      behindLink(temp / "Archiv") {
    // Takes paths relative to the installation. temp.writeFile makes missing parent folders, so
    // these calls need no order among themselves.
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
    // BEHIND_LINK_FILES and BEHIND_LINK_BYTES state these two files: 400,000 + 3,000 = 403,000
    // bytes. A change here needs the same change there.
    temp.writeFile("Archiv/alt.pdf", 400'000);
    temp.writeFile("Archiv/2023/Beleg.txt", 3'000);
    // By now the target holds its files, and Quendo/Daten, the folder that takes the link, exists.
    makeFolderLink(behindLink, link);
    fileLink = makeFileLink(temp / "Quendo/Prog/QFibu.exe", temp / "Quendo/Daten/QFibu.exe");
    temp.writeFile("Weitere/Brief.docx", 70'000);
    temp.writeFile("Weitere/install.exe", 100'000);
    temp.writeFile("Weitere/Fotos/Urlaub.jpg", 200'000);
}

// Read from the system's listing, which tells links apart where the run-time
// library's std::filesystem does not (mingw-w64).
std::vector<TListedEntry> entriesBelow(const std::string& folder) {
    std::vector<TListedEntry> listed;
    std::uint32_t error = 0;
    const auto listing = Platform::systemFileSystem().openListing(folder, error);
    if (!listing) throw std::runtime_error("cannot list " + folder);
    Platform::TFindEntry entry;
    while (listing->next(entry, error) == Platform::eListResult::ENTRY) {
        const std::string path = folder + Platform::PATH_DELIMITER + entry.name;
        const bool isFolder = (entry.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A link to a folder carries both attributes and falls to the else branch, so the
        // recursion neither leaves the tree through it nor runs in a circle.
        if (isFolder && (entry.attributes & Platform::FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            const auto below = entriesBelow(path);
            listed.insert(listed.end(), below.begin(), below.end());
        } else {
            listed.push_back({path, isFolder, entry.size});
        }
    }
    return listed;
}

TFileTotals filesBelow(const std::string& folder) {
    TFileTotals totals;
    for (const auto& entry : entriesBelow(folder)) {
        // Entries with isFolder set are links, since real folders are entered and not listed; they
        // add neither a file nor bytes.
        if (entry.isFolder) continue;
        ++totals.files;
        totals.bytes += entry.size;
    }
    return totals;
}

}  // namespace Quendo::Testing
