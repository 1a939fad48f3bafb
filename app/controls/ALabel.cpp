#include "app/controls/ALabel.h"

#include <QEnterEvent>

namespace Quendo::Controls {

TALabel::TALabel(QWidget* parent) : QLabel(parent) {}

void TALabel::enterEvent(QEnterEvent* event) {
    // A wrapped label shows all of its text already.
    if (!wordWrap() && !text().isEmpty() && fontMetrics().horizontalAdvance(text()) > width()) {
        setToolTip(text());
    }
    QLabel::enterEvent(event);
}

}  // namespace Quendo::Controls
