/*
 * Paints a panel from a handful of stored properties. Each setter stores its value and calls
 * update, which schedules a repaint; paintEvent then reads all of them, so several changes in a
 * row can end in one repaint. The header height is worked out anew from text and font each time
 * instead of being stored.
 */
#include "app/controls/APanel.h"

#include <QPainter>
#include <algorithm>

namespace Quendo::Controls {

namespace {
constexpr int HEADER_TEXT_LEFT = 23;
constexpr int HEADER_TEXT_PADDING = 5;
}  // namespace

TAPanel::TAPanel(QWidget* parent) : QFrame(parent) {}

void TAPanel::setXUeberschrift(const QString& value) {
    FXUeberschrift = value;
    update();
}

void TAPanel::setXUeberschriftsFarbe(const QColor& value) {
    FXUeberschriftsFarbe = value;
    update();
}

void TAPanel::setXUeberschriftsHintergrundFarbe(const QColor& value) {
    FXUeberschriftsHintergrundFarbe = value;
    update();
}

void TAPanel::setXKopfHoehe(int value) {
    FXKopfHoehe = value;
    update();
}

void TAPanel::setXBorderColor(const QColor& value) {
    FXBorderColor = value;
    update();
}

void TAPanel::setXSingleBorder(bool value) {
    FSingleBorder = value;
    update();
}

int TAPanel::headerHeight() const {
    // Without a text there is no band, even when a header height has been set.
    if (FXUeberschrift.isEmpty()) return 0;
    // For a font 16 pixels high the text needs 21: a set height of 30 gives 30, a set height of 10
    // gives 21.
    return std::max(fontMetrics().height() + HEADER_TEXT_PADDING, FXKopfHoehe);
}

void TAPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (const int height = headerHeight(); height > 0) {
        const QRect band(0, 0, width(), height);
        painter.fillRect(band, FXUeberschriftsHintergrundFarbe);
        painter.setPen(FXUeberschriftsFarbe);
        // Only the left edge is moved in, so the text area still ends at the panel's right edge.
        painter.drawText(band.adjusted(HEADER_TEXT_LEFT, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         FXUeberschrift);
    }
    // Drawn after the band, which would otherwise cover the upper part of the border.
    if (FSingleBorder) {
        painter.setPen(FXBorderColor);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. For a
        // panel of 100 x 40 the rectangle is 99 x 39, which puts the right line on column 99,
        // still inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace Quendo::Controls
