/*
 * Renders the result as an A4 PDF by way of an HTML text document. reportContentOf first copies
 * what the report needs out of the information container; buildReportDocument then joins the HTML
 * of the sections and registers the two painted images, and writeReportPdf prints the document to
 * the device. The content must hold results, whereas details may be null, which leaves out the
 * charts and the ledger. Texts from outside are escaped before they reach cell, since cell inserts
 * its text as markup.
 */
#include "app/details/PdfReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <algorithm>

#include "app/BuildSettings.h"
#include "app/controls/Look.h"
#include "app/details/BarChart.h"
#include "app/details/DetailsTexts.h"
#include "app/details/HeadroomBar.h"
#include "calculation/DetailsDisplayHelper.h"
#include "calculation/SizeDisplayHelper.h"
#include "framework/environment/AComputerName.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

namespace {

using DetailsDisplayHelper::getSizeText;
using KuvoOnlineCheck::Common::TSizeDisplayHelper;
using Quendo::System::Windows::AComputerName::TAComputerName;

// The text width of an A4 page with 2 cm margins, in the document's pixels (1/96 in).
constexpr int TEXT_WIDTH = 620;
// Images are drawn this many times finer than they are shown.
constexpr qreal IMAGE_SCALE = 3;
// Excluded folders the report names; the rest are counted.
constexpr std::size_t FOLDERS_SHOWN = 12;

// Names under which the images are registered in the document. The image tag must use the same URL
// as addResource, or the picture is not found.
const QUrl HEADROOM_IMAGE(QStringLiteral("report:headroom"));
const QUrl CHARTS_IMAGE(QStringLiteral("report:charts"));

// Keeps an ampersand or an angle bracket in a path from being read as markup.
QString html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// Inserts text unescaped so that callers can pass line breaks and spans; plain text must be
// escaped by the caller. Both values go into one arg call, so a percent sign in text does no harm.
QString cell(const QString& text, bool right = false) {
    return QStringLiteral("<td%1>%2</td>")
        .arg(right ? QStringLiteral(" align=\"right\"") : QString(), text);
}

// The first leftColumns titles are aligned left and the rest right, to stand above their numbers.
// The titles are inserted unescaped.
QString headerRow(const QStringList& titles, int leftColumns) {
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < titles.size(); ++i) {
        row +=
            QStringLiteral("<th align=\"%1\">%2</th>")
                .arg(i < leftColumns ? QStringLiteral("left") : QStringLiteral("right"), titles[i]);
    }
    return row + QStringLiteral("</tr>");
}

QString tableStart() {
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
}

QFont imageFont() {
    return Quendo::Controls::Look::font(Quendo::Controls::Look::FAMILY_ARIAL, 11);
}

// The width and height are those of the painting. A width of 620 gives 1860 real pixels, and the
// device pixel ratio lets a painter go on using coordinates up to 620. The height is rounded up so
// that the last line is not cut.
QImage newImage(int width, qreal height) {
    QImage image(QSize(static_cast<int>(width * IMAGE_SCALE),
                       static_cast<int>(std::ceil(height * IMAGE_SCALE))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(IMAGE_SCALE);
    // A new image has undefined contents, so it must be filled before anything is painted on it.
    image.fill(Qt::white);
    return image;
}

// Gives the size at which the image is shown, not its real pixels: 1860 / 3 = 620. At 96 per inch
// that is about 16.4 cm, which fits into the 17 cm between the page margins.
QString imageTag(const QUrl& url, const QImage& image) {
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(url.toString())
        .arg(qRound(image.width() / IMAGE_SCALE))
        .arg(qRound(image.height() / IMAGE_SCALE));
}

// Needs content.results. The image's height and the painting use the same font, as
// headroomBarHeight requires.
QImage headroomImage(const TReportContent& content) {
    const QFont font = imageFont();
    QImage image = newImage(TEXT_WIDTH, headroomBarHeight(font));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeadroomBar(painter, QRectF(0, 0, TEXT_WIDTH, headroomBarHeight(font)),
                     headroomOf(*content.results), compressedTotalOf(*content.results), font);
    return image;
}

QImage chartsImage(const CalculationDetails::TCalculationDetails& details) {
    const QFont font = imageFont();
    // The longer of the two lists sets the height, so both charts fit into the one image.
    const qreal height =
        barChartHeight(std::max(details.largestFolders.size(), details.largestTypes.size()), font);
    QImage image = newImage(TEXT_WIDTH, height);
    QPainter painter(&image);
    // Two halves with a gap of 24: (620 - 24) / 2 = 298, so the second chart runs from 322 to 620.
    const qreal half = (TEXT_WIDTH - 24) / 2.0;
    paintBarChart(painter, QRectF(0, 0, half, height), TITLE_LARGEST_FOLDERS, folderBars(details),
                  font);
    paintBarChart(painter, QRectF(half + 24, 0, half, height), TITLE_LARGEST_TYPES,
                  typeBars(details), font);
    return image;
}

QString sourcesSection(const TReportContent& content) {
    QString text = QStringLiteral("<h2>Sicherungsquellen</h2>") + tableStart();
    text += QStringLiteral("<tr>") + cell(QStringLiteral("Quendo Ordner:")) +
            cell(html(content.quendoDir)) + QStringLiteral("</tr>");
    QStringList sources;
    // Each source is escaped before the join, so that the line breaks between them stay markup.
    for (const std::string& source : content.sources) sources << html(source);
    text += QStringLiteral("<tr>") + cell(QStringLiteral("Weitere Sicherungsquellen:")) +
            cell(content.withAdditionalSources && !sources.isEmpty()
                     ? sources.join(QStringLiteral("<br>"))
                     : QStringLiteral("keine")) +
            QStringLiteral("</tr></table>");
    return text;
}

// The result lines as the result page shows them.
QString resultSection(const TReportContent& content) {
    const auto& results = *content.results;
    // Escapes the formatted size, so the result can go straight into cell.
    const auto size = [](double bytes, const char* smallestUnit) {
        return html(TSizeDisplayHelper::getBeautifiedSizeString(bytes, 0, smallestUnit));
    };
    QString text =
        QStringLiteral("<h2>Ergebnis</h2>") + tableStart() +
        headerRow({QString(), QStringLiteral("Original"), QStringLiteral("Komprimiert")}, 1);
    text += QStringLiteral("<tr>") + cell(QStringLiteral("Größe Quendo Ordner:")) +
            cell(size(results.getQuendoOrgDirSize(), "  "), true) +
            cell(size(results.getQuendoDirSize(), "  "), true) + QStringLiteral("</tr>");
    if (content.withAdditionalSources) {
        text += QStringLiteral("<tr>") + cell(QStringLiteral("Größe weiterer Sicherungsquellen:")) +
                cell(size(results.getAdditionalOrgDirsSize(), "KB"), true) +
                cell(size(results.getAdditionalDirsSize(), "KB"), true) + QStringLiteral("</tr>");
    }
    text +=
        QStringLiteral(
            "</table><p>Wir empfehlen Ihnen mit dem folgenden Paket zu starten: "
            "<b>%1</b></p>")
            .arg(html(KuvoOnlineCheck::Common::getUnitDisplayText(results.getRecommendedUnit())));
    return text;
}

// A row of plain texts; the cells from the third on are numbers.
QString textRow(const QStringList& cells) {
    QString row = QStringLiteral("<tr>");
    // Takes plain cells, as folderRowTexts returns them, and does the escaping itself.
    for (int i = 0; i < cells.size(); ++i) row += cell(cells[i].toHtmlEscaped(), i >= 2);
    return row + QStringLiteral("</tr>");
}

// The ledger's rows with each rule's kind below its name, leaving the width to the
// numbers of both groups.
QString ledgerTable(const CalculationDetails::TCalculationDetails& details, bool others) {
    // The kind is taken out of the titles here and out of each row below. Both use index 1, and
    // dropping only one of them would shift the numbers under the wrong titles. With the other
    // sources, six columns become five.
    QStringList titles = ledgerColumnTitles(others);
    titles.removeAt(1);
    QString text = tableStart() + headerRow(titles, 1);
    // Each row is a copy of its own, since takeAt changes it.
    for (QStringList cells : ledgerRowsOf(details, others)) {
        const QString kind = cells.takeAt(1);
        text += QStringLiteral("<tr>") +
                cell(cells[0].toHtmlEscaped() + QStringLiteral("<br><span class=\"kind\">") +
                     kind.toHtmlEscaped() + QStringLiteral("</span>"));
        // Once the kind is gone, the numbers start at index 1.
        for (int i = 1; i < cells.size(); ++i) text += cell(cells[i].toHtmlEscaped(), true);
        text += QStringLiteral("</tr>");
    }
    return text + QStringLiteral("</table>");
}

// Needs details; buildReportDocument calls it only when they are there.
QString ledgerSection(const TReportContent& content) {
    const auto& details = *content.details;
    QString text = QStringLiteral("<h2>Von der Sicherung ausgenommen</h2>");
    // The flag can be false here because it changes only the columns, not the number of rows. With
    // an empty ledger the section ends here, before the list of folders.
    if (ledgerRowsOf(details, false).empty()) return text + QStringLiteral("<p>Nichts.</p>");
    text += ledgerTable(details, content.withAdditionalSources);
    if (details.excludedFolders.empty()) return text;
    text += QStringLiteral("<h3>Ausgenommene Ordner</h3>") + tableStart() +
            headerRow(folderColumnTitles(), 2);
    // The first folders are taken in the order of the list. With 15 of them, 12 get a row and the
    // sentence below counts the other 3.
    const std::size_t shown = std::min(details.excludedFolders.size(), FOLDERS_SHOWN);
    for (std::size_t i = 0; i < shown; ++i) {
        text += textRow(folderRowTexts(details.excludedFolders[i]));
    }
    text += QStringLiteral("</table>");
    if (details.excludedFolders.size() > shown) {
        text += QStringLiteral("<p>und %1 weitere Ordner</p>")
                    .arg(details.excludedFolders.size() - shown);
    }
    return text;
}

}  // namespace

// The container must hold a result. Missing details become a null pointer, which
// buildReportDocument tests.
TReportContent reportContentOf(const InfoContainer::IInfoContainer& container) {
    TReportContent content;
    content.created = QDateTime::currentDateTime();
    content.computerName = QString::fromStdString(TAComputerName::GetComputerNameEx(
        Quendo::System::Windows::AComputerName::ComputerNameDnsHostname));
    content.version = QStringLiteral(KUVO_VERSION);
    const auto user = container.getUserInfo();
    content.quendoDir = user->getQuendoDir();
    for (const std::string& dir : user->getKuvoOnlineDirs()) {
        // The Quendo folder has a row of its own in the report and would otherwise appear twice.
        if (dir != content.quendoDir) content.sources.push_back(dir);
    }
    content.withAdditionalSources = user->getSelectAdditionalDirs();
    content.results = container.getCalculationResults().get();
    content.details = container.getCalculationDetails().orElse(nullptr);
    return content;
}

std::unique_ptr<QTextDocument> buildReportDocument(const TReportContent& content) {
    auto document = std::make_unique<QTextDocument>();
    // Sizes in points: the document is laid out for the printer's resolution.
    QFont font(Quendo::Controls::Look::FAMILY_ARIAL);
    font.setPointSizeF(9.5);
    document->setDefaultFont(font);
    // Must be set before setHtml, because a default style sheet applies only to HTML that is set
    // after it.
    document->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: 16pt; color: rgb(211, 1, 52); }"
                       "h2 { font-size: 12pt; color: rgb(105, 105, 105); margin-top: 12px; }"
                       "h3 { font-size: 10pt; margin-top: 6px; }"
                       "th { font-weight: bold; }"
                       "p.meta { color: rgb(105, 105, 105); }"
                       ".kind { color: rgb(105, 105, 105); font-size: 8pt; }"));
    QString text = QStringLiteral("<h1>Kuvo Online – Speicherbedarf</h1>");
    // All four values go into one arg call, so a percent sign in the computer name is not replaced
    // by a later value.
    text += QStringLiteral(
                "<p class=\"meta\">Erstellt am %1 um %2 Uhr auf dem Computer %3 mit "
                "Kuvo-Online-Check %4</p>")
                .arg(content.created.toString(QStringLiteral("dd.MM.yyyy")),
                     content.created.toString(QStringLiteral("HH:mm")),
                     content.computerName.toHtmlEscaped(), content.version.toHtmlEscaped());
    text += sourcesSection(content) + resultSection(content);

    text += QStringLiteral("<h2>Paketauslastung</h2>");
    // Without a headroom there is no image, and only the sentence below is shown.
    if (headroomOf(*content.results)) {
        const QImage headroom = headroomImage(content);
        document->addResource(QTextDocument::ImageResource, HEADROOM_IMAGE, headroom);
        text += QStringLiteral("<p>") + imageTag(HEADROOM_IMAGE, headroom) + QStringLiteral("</p>");
    }
    text += QStringLiteral("<p>") + headroomTextOf(*content.results).toHtmlEscaped() +
            QStringLiteral("</p>");
    // The charts and the ledger both read the details, so they stand or fall together.
    if (content.details) {
        const QImage charts = chartsImage(*content.details);
        document->addResource(QTextDocument::ImageResource, CHARTS_IMAGE, charts);
        text += QStringLiteral("<h2>Größte Ordner und Dateitypen (komprimiert)</h2><p>") +
                imageTag(CHARTS_IMAGE, charts) + QStringLiteral("</p>") + ledgerSection(content);
    }
    document->setHtml(text);
    return document;
}

// saveReport passes a file that is already open. Printing returns no status, so the file's error
// is the only sign of failure; for a device that is not a file the result is true. Data still
// buffered in the file has not been checked at this point, which is why saveReport looks again
// after closing.
bool writeReportPdf(const TReportContent& content, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The document adds margins of 2 cm of its own when it is printed.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The images hold three pixels per 1/96 inch, which is 288 per inch and close to this
    // resolution.
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("Kuvo Online – Speicherbedarf"));
    writer.setCreator(QStringLiteral("Kuvo-Online-Check ") + content.version);
    // The temporary document lives until print has returned.
    buildReportDocument(content)->print(&writer);
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file == nullptr || file->error() == QFileDevice::NoError;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
