/*
 * Paints a titled column of named horizontal bars on whatever painter it is given. barChartHeight
 * and paintBarChart share the same geometry, 1.6 line heights for the title and then entryHeight
 * per bar, so a rectangle made from the first holds what the second draws. TBarChart keeps the
 * title and bars last set and passes them on with its own rectangle and font.
 */
#include "app/details/BarChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "app/controls/Look.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

namespace {

// Bar thickness and the gap after each entry, in units of the font's line height.
constexpr qreal BAR_HEIGHT = 0.7;
constexpr qreal ENTRY_GAP = 0.45;

qreal entryHeight(const QFontMetricsF& metrics) {
    return metrics.height() * (1 + BAR_HEIGHT + ENTRY_GAP);
}

}  // namespace

QColor barColor() {
    return QColor(84, 110, 140);
}

// Must change together with the offsets in paintBarChart. At a line height of 10, three bars need
// 16 + 3 * 21.5 = 80.5.
qreal barChartHeight(std::size_t count, const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.height() * 1.6 + entryHeight(metrics) * static_cast<qreal>(count);
}

void paintBarChart(QPainter& painter, const QRectF& rect, const QString& title,
                   const std::vector<TBar>& bars, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    painter.setFont(bold);
    painter.setPen(Quendo::Controls::Look::darkShadow());
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(font);

    // Starting at 0 covers an empty list and all-zero values; the division below is then skipped.
    double largest = 0;
    for (const TBar& bar : bars) largest = std::max(largest, bar.value);
    // Room after the longest bar for the value.
    qreal valueWidth = 0;
    for (const TBar& bar : bars) {
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(bar.valueText));
    }
    const qreal barSpace = std::max<qreal>(0, rect.width() - valueWidth - line * 0.5);

    qreal top = rect.top() + line * 1.6;
    for (const TBar& bar : bars) {
        // The half pixel absorbs rounding, so that the last bar still fits a rectangle of exactly
        // barChartHeight.
        if (top + entryHeight(metrics) > rect.bottom() + 0.5) break;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), top, rect.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(bar.name, Qt::ElideMiddle, rect.width()));
        const qreal barTop = top + line;
        // Tiny values keep a visible bar of one pixel. With a barSpace of 200 and a largest value
        // of 120, a value of 30 gives 50.
        const qreal length =
            largest > 0 ? std::max<qreal>(1, barSpace * bar.value / largest) : qreal(1);
        painter.fillRect(QRectF(rect.left(), barTop, length, line * BAR_HEIGHT), barColor());
        painter.setPen(Quendo::Controls::Look::darkShadow());
        painter.drawText(QRectF(rect.left() + length + line * 0.3, barTop - line * 0.15,
                                valueWidth + line, line),
                         Qt::AlignLeft | Qt::AlignVCenter, bar.valueText);
        top += entryHeight(metrics);
    }
    painter.restore();
}

TBarChart::TBarChart(QWidget* parent) : QWidget(parent) {}

void TBarChart::setChart(const QString& title, std::vector<TBar> bars) {
    FTitle = title;
    FBars = std::move(bars);
    // The size hint grows with the number of bars, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize TBarChart::sizeHint() const {
    return QSize(320, static_cast<int>(barChartHeight(FBars.size(), font())) + 1);
}

void TBarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBarChart(painter, rect(), FTitle, FBars, font());
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
