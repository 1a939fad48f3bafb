/*
 * Makes a QLabel behave like a link by translating mouse, keyboard and accessibility input into
 * one clicked signal. Colour follows the mouse events through the palette, while FPressed carries
 * a press over to its release. The font is enforced by reapplying the look whenever it changes.
 */
#include "app/controls/AIconLinkLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "app/controls/Look.h"

namespace Quendo::Controls {

namespace {

// What a screen reader sees of a link: its role, its name and the press it offers.
class TAccessibleLink final : public QAccessibleWidget {
public:
    explicit TAccessibleLink(TAIconLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        // Only an empty name falls back to the label's text; other kinds of text keep the base
        // class's answer.
        if (kind != QAccessible::Name || !own.isEmpty()) return own;
        return static_cast<const QLabel*>(widget())->text();
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) emit static_cast<TAIconLinkLabel*>(widget())->clicked();
    }
};

QAccessibleInterface* accessibleLink(const QString& className, QObject* object) {
    auto* link = qobject_cast<TAIconLinkLabel*>(object);
    // Qt may also ask for an object under the names of its base classes; only its own class name
    // is answered here.
    if (link == nullptr || className != QLatin1String(link->metaObject()->className())) {
        return nullptr;
    }
    return new TAccessibleLink(link);
}

}  // namespace

TAIconLinkLabel::TAIconLinkLabel(QWidget* parent) : QLabel(parent) {
    // The static makes the first link install the factory, once for the whole process.
    static const bool accessible = (QAccessible::installFactory(accessibleLink), true);
    Q_UNUSED(accessible);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    applyLook();
}

void TAIconLinkLabel::applyLook() {
    // setFont sends a FontChange event to changeEvent before it returns. Without the flag,
    // applyLook would be entered again from within itself.
    FApplyingLook = true;
    QFont linkFont(Look::FAMILY_MS_SANS_SERIF);
    linkFont.setPointSize(10);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setTextColor(Look::darkShadow());
    FApplyingLook = false;
}

void TAIconLinkLabel::setTextColor(const QColor& color) {
    // Works on a copy of the current palette, so the other colour roles stay as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void TAIconLinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && !FApplyingLook) applyLook();
}

void TAIconLinkLabel::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, which is therefore ignored. With Ctrl, Shift
    // or Alt held the key is left to QLabel.
    if (!press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QLabel::keyPressEvent(event);
    }
    event->accept();
    emit clicked();
}

void TAIconLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Around the text, not the whole label.
    const QRect text = fontMetrics().boundingRect(contentsRect(), int(alignment()), this->text());
    // A text box at x 0, 40 wide, grows to start at -2 with width 44; clipping to the label leaves
    // x 0 and width 42.
    focus.rect = text.adjusted(-2, -1, 2, 1) & rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TAIconLinkLabel::enterEvent(QEnterEvent* event) {
    setTextColor(Qt::black);
    QLabel::enterEvent(event);
}

void TAIconLinkLabel::leaveEvent(QEvent* event) {
    // A pressed link stays red when the mouse leaves; the release then picks the colour.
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
    // A release counts only after a left press that began on this link.
    if (event->button() != Qt::LeftButton || !FPressed) return QLabel::mouseReleaseEvent(event);
    FPressed = false;
    // Dragging off the link before letting go cancels the click.
    const bool over = rect().contains(event->position().toPoint());
    setTextColor(over ? QColor(Qt::black) : Look::darkShadow());
    event->accept();
    // Emitted last, so that handlers find the pressed state and the colour already settled.
    if (over) emit clicked();
}

}  // namespace Quendo::Controls
