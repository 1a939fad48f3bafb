#include "app/pages/TextFlow.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow {

namespace {

// The x just after text drawn by label from its left edge.
int xAfter(const QLabel& label, const QString& text) {
    return label.x() + label.fontMetrics().horizontalAdvance(text);
}

// Puts follower's text on the same baseline as label's: both drawn from their top.
void alignBaseline(const QLabel& label, QLabel& follower) {
    follower.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int labelTop =
        label.alignment() & Qt::AlignTop ? 0 : (label.height() - label.fontMetrics().height()) / 2;
    follower.move(follower.x(), label.y() + labelTop + label.fontMetrics().ascent() -
                                    follower.fontMetrics().ascent());
}

}  // namespace

void placeInGap(const QLabel& label, QLabel& link) {
    const QString text = label.text();
    const qsizetype gap = text.indexOf(QStringLiteral("  "));
    if (gap < 0) return;
    link.adjustSize();
    link.move(xAfter(label, text.left(gap + 1)), link.y());
    alignBaseline(label, link);
}

void placeAfter(const QLabel& previous, QLabel& link, QLabel& follower) {
    link.adjustSize();
    follower.adjustSize();
    link.move(xAfter(previous, previous.text() + QLatin1Char(' ')), link.y());
    follower.move(link.x() + link.width(), follower.y());
    alignBaseline(previous, link);
    alignBaseline(previous, follower);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow
