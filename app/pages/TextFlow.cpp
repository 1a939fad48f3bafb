#include "app/pages/TextFlow.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow {

namespace {

// The x just after the first width pixels of text drawn by label.
int xAfter(const QLabel& label, const QString& text) {
    return label.x() + label.fontMetrics().horizontalAdvance(text);
}

}  // namespace

void placeInGap(const QLabel& label, QLabel& link) {
    const QString text = label.text();
    const qsizetype gap = text.indexOf(QStringLiteral("  "));
    if (gap < 0) return;
    link.adjustSize();
    link.move(xAfter(label, text.left(gap + 1)), link.y());
}

void placeAfter(const QLabel& previous, QLabel& link, QLabel& follower) {
    link.adjustSize();
    follower.adjustSize();
    link.move(xAfter(previous, previous.text() + QLatin1Char(' ')), link.y());
    follower.move(link.x() + link.width(), follower.y());
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::TextFlow
