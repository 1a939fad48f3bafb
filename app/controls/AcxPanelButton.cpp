/*
 * Paints a button as nothing but its picture, and swaps that picture as the mouse enters and
 * leaves. Hover changes pass through showHoverGlyph into setGlyph, which repaints;
 * FClickInProgress suspends them while a click is being handled.
 */
#include "app/controls/AcxPanelButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace Quendo::Controls {

TAcxPanelButton::TAcxPanelButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
}

void TAcxPanelButton::setGlyph(const QPixmap& glyph) {
    FGlyph = glyph;
    update();
}

QSize TAcxPanelButton::sizeHint() const {
    // Measured in logical pixels: a 96x96 pixmap with device pixel ratio 2 asks for 48x48.
    return FGlyph.isNull() ? QSize(0, 0) : FGlyph.deviceIndependentSize().toSize();
}

void TAcxPanelButton::paintEvent(QPaintEvent*) {
    if (FGlyph.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture fills the button as far as its proportions allow: 100x50 in a 60x60 button
    // becomes 60x30, drawn from y 15.
    const QSize size =
        FGlyph.deviceIndependentSize().toSize().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, FGlyph);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame lies 2 pixels inside the picture, not at the edge of the button.
        focus.rect = target.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TAcxPanelButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter presses a focused button too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // click does nothing on a disabled button. Returning here keeps the base class from
        // handling the same key as well.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TAcxPanelButton::showHoverGlyph(bool mouseOver) {
    const QPixmap& glyph = mouseOver ? FMouseEnterGlyph : FMouseLeaveGlyph;
    // A missing hover picture leaves the current one in place.
    if (!glyph.isNull()) setGlyph(glyph);
}

void TAcxPanelButton::enterEvent(QEnterEvent* event) {
    if (!FClickInProgress) showHoverGlyph(true);
    QAbstractButton::enterEvent(event);
}

void TAcxPanelButton::leaveEvent(QEvent* event) {
    if (!FClickInProgress) showHoverGlyph(false);
    QAbstractButton::leaveEvent(event);
}

void TAcxPanelButton::mouseReleaseEvent(QMouseEvent* event) {
    // Chosen before the click is handled, from where the mouse was released: a release outside the
    // button shows the leave picture.
    showHoverGlyph(rect().contains(event->position().toPoint()));
    // The click handler may show a message box or change the page; the mouse moving
    // meanwhile must not swap the picture back and forth.
    FClickInProgress = true;
    // A destructor clears the flag, so hovering works again even when a click handler throws.
    struct TClearFlag {
        bool& flag;
        ~TClearFlag() { flag = false; }
    } clearFlag{FClickInProgress};
    // The base class emits clicked inside this call, so handlers run while the flag is set.
    QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace Quendo::Controls
