#pragma once
// The report "Ergebnis speichern …" writes, for the customer to send to the IT
// service: one or two A4 pages in German with the date, the computer and the
// program version, the Quendo folder and the other sources, the result lines and
// the package as the result page shows them, the package headroom, the largest
// folders and file types (as charts) and what the backup leaves out.
//
// GUI thread only (it lays out text with the application's fonts).

#include <QDateTime>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "calculation/InfoContainer.h"

class QIODevice;

namespace Quendo::KuvoOnlineCheck::GUI::Details {

struct TReportContent {
    QDateTime created;
    QString computerName;
    QString version;
    std::string quendoDir;
    // The sources besides the Quendo folder; shown when withAdditionalSources.
    std::vector<std::string> sources;
    bool withAdditionalSources = false;
    KuvoOnlineCheck::Common::TCalculationResultsRef results;
    // May be null: the report then holds the result alone.
    InfoContainer::TCalculationDetailsRef details;
};

// What the report says about the calculation in container (which must hold a
// result), made now on this computer.
TReportContent reportContentOf(const InfoContainer::IInfoContainer& container);

// The report as a document, its charts as image resources.
std::unique_ptr<QTextDocument> buildReportDocument(const TReportContent& content);

// Writes the report as PDF (A4) to device, which must be open for writing; false
// when writing failed.
bool writeReportPdf(const TReportContent& content, QIODevice& device);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
