/*
 * Turns the figures of a calculation into the texts and bars that the dialog and the report share.
 * Size texts and the headroom come from the calculation's helpers; the functions here decide what
 * goes into which cell. Titles and rows are built separately but must agree in number and order of
 * columns, which the flag others governs for the ledger. The cells are plain text, so the report
 * has to escape them.
 */
#include "app/details/DetailsTexts.h"

#include "calculation/DetailsDisplayHelper.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

namespace {

using CalculationDetails::eExclusionCause;
using CalculationDetails::TFileSum;
using CalculationDetails::TSizeEntry;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString sizeText(double bytes) {
    return text(DetailsDisplayHelper::getSizeText(bytes));
}

// With types set, the name goes through getTypeText first; folder names are taken as they are. The
// bar's length and its text come from the same compressed size, so they cannot disagree.
std::vector<TBar> barsOf(const std::vector<TSizeEntry>& entries, bool types) {
    std::vector<TBar> bars;
    for (const TSizeEntry& entry : entries) {
        bars.push_back({text(types ? DetailsDisplayHelper::getTypeText(entry.name) : entry.name),
                        static_cast<double>(entry.compressedBytes),
                        sizeText(static_cast<double>(entry.compressedBytes))});
    }
    return bars;
}

// Adds the pair of cells, files and original size, that stands for one group in a row.
void addSum(QStringList& cells, const TFileSum& sum) {
    cells << QString::number(sum.files) << sizeText(static_cast<double>(sum.bytes));
}

}  // namespace

double compressedTotalOf(const KuvoOnlineCheck::Common::ICalculationResults& results) {
    return results.getQuendoDirSize() + results.getAdditionalDirsSize();
}

// An empty result means there is no package to compare with; callers must test for it before they
// read the headroom.
std::optional<PackageHeadroom::TPackageHeadroom> headroomOf(
    const KuvoOnlineCheck::Common::ICalculationResults& results) {
    return PackageHeadroom::getPackageHeadroom(compressedTotalOf(results),
                                               results.getRecommendedUnit());
}

QString headroomTextOf(const KuvoOnlineCheck::Common::ICalculationResults& results) {
    const auto headroom = headroomOf(results);
    if (!headroom) return QString::fromUtf8(DetailsDisplayHelper::NO_PACKAGE_TEXT);
    return text(DetailsDisplayHelper::getHeadroomText(*headroom, compressedTotalOf(results)));
}

std::vector<TBar> folderBars(const CalculationDetails::TCalculationDetails& details) {
    return barsOf(details.largestFolders, false);
}

std::vector<TBar> typeBars(const CalculationDetails::TCalculationDetails& details) {
    return barsOf(details.largestTypes, true);
}

// The kind must stay at index 1, where the report takes it out, and the numbers must start at
// index 2, from where the dialog aligns to the right.
QStringList ledgerColumnTitles(bool others) {
    QStringList titles{QStringLiteral("Regel"), QStringLiteral("Art")};
    if (!others) return titles << QStringLiteral("Dateien") << QStringLiteral("Original");
    return titles << QStringLiteral("Quendo: Dateien") << QStringLiteral("Original")
                  << QStringLiteral("Weitere: Dateien") << QStringLiteral("Original");
}

// Two texts and two cells per addSum give four cells, or six with others, to match
// ledgerColumnTitles.
QStringList ledgerRowTexts(const CalculationDetails::TLedgerRow& row, bool others) {
    QStringList cells{text(DetailsDisplayHelper::getRuleText(row.cause, row.rule)),
                      text(DetailsDisplayHelper::getKindText(row))};
    addSum(cells, row.quendo);
    if (others) addSum(cells, row.additional);
    return cells;
}

std::vector<QStringList> ledgerRowsOf(const CalculationDetails::TCalculationDetails& details,
                                      bool others) {
    std::vector<QStringList> rows;
    for (const auto& row : details.exclusions) rows.push_back(ledgerRowTexts(row, others));
    const auto& links = details.furtherLinks;
    // Tested on both groups together, whatever others says. The number of rows therefore does not
    // depend on that flag, which ledgerSection relies on.
    if (links.quendo.files + links.additional.files > 0) {
        QStringList cells{QString::fromUtf8(DetailsDisplayHelper::FURTHER_LINKS_TEXT),
                          QStringLiteral("Hardlinks")};
        addSum(cells, links.quendo);
        if (others) addSum(cells, links.additional);
        rows.push_back(cells);
    }
    return rows;
}

QStringList folderColumnTitles() {
    return {QStringLiteral("Ordner"), QStringLiteral("Grund"), QStringLiteral("Dateien"),
            QStringLiteral("Original")};
}

// A cause without a wording of its own is explained by the text of its rule.
QStringList folderRowTexts(const CalculationDetails::TExcludedFolder& folder) {
    QString reason;
    switch (folder.cause) {
        case eExclusionCause::EXCLUDED_FOLDER:
            reason = QStringLiteral("Ordnerliste");
            break;
        case eExclusionCause::LINK:
            reason = QStringLiteral("Verknüpfung oder Laufwerk");
            break;
        default:
            reason = text(folder.rule);
            break;
    }
    QStringList cells{text(folder.path), reason};
    // No size means not measured, which differs from a measured folder with 0 files. The empty
    // last cell keeps the row at four cells.
    if (folder.size) {
        addSum(cells, *folder.size);
    } else {
        cells << QStringLiteral("nicht gemessen") << QString();
    }
    return cells;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
