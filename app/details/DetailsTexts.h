#pragma once
// What the details dialog and the saved report show alike: the headroom of the
// result, the bars of the largest folders and file types, and the cells of the
// exclusion ledger and of the excluded folders, in German.
//
// Stateless; GUI thread only (QString).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/details/BarChart.h"
#include "calculation/CalculationDetails.h"
#include "calculation/Common.h"
#include "calculation/PackageHeadroom.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

inline const QString TITLE_LARGEST_FOLDERS = QStringLiteral("Größte Ordner");
inline const QString TITLE_LARGEST_TYPES = QStringLiteral("Größte Dateitypen");

// The compressed data of both groups, and the headroom of its package.
double compressedTotalOf(const KuvoOnlineCheck::Common::ICalculationResults& results);
std::optional<PackageHeadroom::TPackageHeadroom> headroomOf(
    const KuvoOnlineCheck::Common::ICalculationResults& results);
// The headroom in words ("Kein Paket ist groß genug." without a package).
QString headroomTextOf(const KuvoOnlineCheck::Common::ICalculationResults& results);

// Bars of the compressed sizes.
std::vector<TBar> folderBars(const CalculationDetails::TCalculationDetails& details);
std::vector<TBar> typeBars(const CalculationDetails::TCalculationDetails& details);

// The ledger's columns: rule, kind, then files and original size, for the Quendo
// folder and, when others, for the other sources.
QStringList ledgerColumnTitles(bool others);
QStringList ledgerRowTexts(const CalculationDetails::TLedgerRow& row, bool others);
// Every row of the ledger: one per rule, then one for the further hard links to
// files counted once, when there were any.
std::vector<QStringList> ledgerRowsOf(const CalculationDetails::TCalculationDetails& details,
                                      bool others);
// The excluded folders' columns: folder, reason, files, original size ("nicht
// gemessen" for a folder not walked).
QStringList folderColumnTitles();
QStringList folderRowTexts(const CalculationDetails::TExcludedFolder& folder);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
