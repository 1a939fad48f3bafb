/*
 * Makes a label behave like a link by changing its text colour with the mouse and reporting a
 * completed click. Press and release are tied together by FPressed, which also keeps the pressed
 * colour when the mouse leaves. A second flag separates font changes made here from those that
 * come from outside.
 */
#include "app/controls/AIconLinkLabel.h"

#include <QMouseEvent>

#include "app/controls/Look.h"

namespace Quendo::Controls {

TAIconLinkLabel::TAIconLinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    applyLook();
}

void TAIconLinkLabel::applyLook() {
    // setFont itself causes a FontChange event; the flag stops changeEvent from calling this
    // method again from within it.
    FApplyingLook = true;
    QFont linkFont(Look::FAMILY_MS_SANS_SERIF);
    linkFont.setPointSize(10);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setTextColor(Look::darkShadow());
    FApplyingLook = false;
}

void TAIconLinkLabel::setTextColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void TAIconLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The base class handles the event first, then a font set from outside is replaced by the
    // link's own.
    if (event->type() == QEvent::FontChange && !FApplyingLook) applyLook();
}

void TAIconLinkLabel::enterEvent(QEnterEvent* event) {
    setTextColor(Qt::black);
    QLabel::enterEvent(event);
}

void TAIconLinkLabel::leaveEvent(QEvent* event) {
    // While the button is held the pressed colour stays; the release then picks the colour for
    // where the mouse is.
    if (!FPressed) setTextColor(Look::darkShadow());
    QLabel::leaveEvent(event);
}

void TAIconLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    FPressed = true;
    setTextColor(Look::brandRed());
    event->accept();
}

void TAIconLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release whose press was not taken here is no click and goes to the base class.
    if (event->button() != Qt::LeftButton || !FPressed) return QLabel::mouseReleaseEvent(event);
    FPressed = false;
    const bool over = rect().contains(event->position().toPoint());
    setTextColor(over ? QColor(Qt::black) : Look::darkShadow());
    event->accept();
    // Emitted last, so that a handler finds the flag and the colour already settled. Releasing
    // outside the link cancels the click.
    if (over) emit clicked();
}

}  // namespace Quendo::Controls
