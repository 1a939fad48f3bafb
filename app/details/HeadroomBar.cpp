/*
 * Paints the compressed data against the recommended package on a scale that starts at 0, with
 * labels below. paintHeadroomBar does all the drawing; the widget only stores the values and calls
 * it with its own rectangle and font, while the report calls it on an image. Heights and gaps are
 * multiples of the font's line height, so headroomBarHeight needs the same font as the painting
 * and must change together with it.
 */
#include "app/details/HeadroomBar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "app/controls/Look.h"
#include "app/details/BarChart.h"
#include "calculation/SizeDisplayHelper.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

namespace {

using PackageHeadroom::PACKAGE_GB_BYTES;

QString unitText(KuvoOnlineCheck::Common::eKuvoOnlineUnit unit) {
    return QString::fromStdString(KuvoOnlineCheck::Common::getUnitDisplayText(unit));
}

}  // namespace

// The bar takes 1.2 lines, the gap 0.25 and the labels 1, together 2.45; the rest is spare.
qreal headroomBarHeight(const QFont& font) {
    return QFontMetricsF(font).height() * 2.6;
}

void paintHeadroomBar(QPainter& painter, const QRectF& rect,
                      const std::optional<TPackageHeadroom>& headroom, double compressedBytes,
                      const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    // Without a package there is no scale; the text beside the bar says so.
    if (!headroom) {
        painter.restore();
        return;
    }
    const double package = static_cast<double>(headroom->unit) * PACKAGE_GB_BYTES;
    // The scale ends at the largest of package, data and next package. With 100, 250 and 200 it
    // ends at 250: the package mark sits at 40 % of the width and the red part fills the rest. A
    // unit above zero keeps scaleEnd, the divisor in x, above zero.
    const double scaleEnd =
        std::max({package, compressedBytes,
                  headroom->nextUnit == KuvoOnlineCheck::Common::KOU_NONE
                      ? package
                      : static_cast<double>(headroom->nextUnit) * PACKAGE_GB_BYTES});
    const auto x = [&](double bytes) { return rect.left() + rect.width() * bytes / scaleEnd; };
    const QRectF bar(rect.left(), rect.top(), rect.width(), line * 1.2);

    painter.fillRect(bar, QColor(236, 236, 236));
    // Later fills cover earlier ones: the whole scale, the package's part, then the data, cut off
    // at the package because the excess gets its own colour.
    painter.fillRect(QRectF(bar.left(), bar.top(), x(package) - bar.left(), bar.height()),
                     QColor(214, 220, 228));
    painter.fillRect(QRectF(bar.left(), bar.top(),
                            x(std::min(compressedBytes, package)) - bar.left(), bar.height()),
                     barColor());
    if (compressedBytes > package) {
        painter.fillRect(
            QRectF(x(package), bar.top(), x(compressedBytes) - x(package), bar.height()),
            Quendo::Controls::Look::brandRed());
    }
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(x(package), bar.top() - line * 0.2),
                     QPointF(x(package), bar.bottom() + line * 0.2));

    painter.setPen(Quendo::Controls::Look::darkShadow());
    const qreal labelTop = bar.bottom() + line * 0.25;
    painter.drawText(QRectF(rect.left(), labelTop, line * 4, line), Qt::AlignLeft, "0");
    const QString packageText = QStringLiteral("Paket ") + unitText(headroom->unit);
    const qreal packageWidth = metrics.horizontalAdvance(packageText);
    // Centred under the mark but kept inside rect. When the package ends the scale, half of the
    // text would otherwise run over the right edge.
    const qreal packageLeft =
        std::clamp(x(package) - packageWidth / 2, rect.left(), rect.right() - packageWidth);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(packageLeft, labelTop, packageWidth + 1, line), Qt::AlignLeft,
                     packageText);
    // Drawn only when the package text leaves the last four line heights free. With a width of
    // 400, a line of 15 and a text of 70, the mark must lie left of 270.
    if (headroom->nextUnit != KuvoOnlineCheck::Common::KOU_NONE &&
        x(package) + packageWidth < rect.right() - line * 4) {
        painter.setPen(Quendo::Controls::Look::darkShadow());
        painter.drawText(QRectF(rect.left(), labelTop, rect.width(), line), Qt::AlignRight,
                         unitText(headroom->nextUnit));
    }
    painter.restore();
}

THeadroomBar::THeadroomBar(QWidget* parent) : QWidget(parent) {}

void THeadroomBar::setHeadroom(const std::optional<TPackageHeadroom>& headroom,
                               double compressedBytes) {
    FHeadroom = headroom;
    FCompressedBytes = compressedBytes;
    // Only schedules a repaint; paintEvent then reads the stored values.
    update();
}

QSize THeadroomBar::sizeHint() const {
    // The added pixel makes up for the fraction the cast cuts off: 41.6 becomes 42.
    return QSize(400, static_cast<int>(headroomBarHeight(font())) + 1);
}

void THeadroomBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeadroomBar(painter, rect(), FHeadroom, FCompressedBytes, font());
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
