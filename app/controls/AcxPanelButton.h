#pragma once
// A flat picture button (the start page's two big buttons): no frame, no background
// of its own. Tab and a click give it the focus, shown as a dotted frame; Enter and
// Space press it. It shows its picture, and while the mouse is over it the picture
// of MouseEnterGlyph; MouseLeaveGlyph is shown again when the mouse leaves. While a click is being
// processed the picture is not swapped; the picture for where the mouse was on release is put back
// before clicked is emitted.

#include <QAbstractButton>
#include <QPixmap>

namespace Quendo::Controls {

class TAcxPanelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TAcxPanelButton(QWidget* parent = nullptr);

    // The picture shown now.
    const QPixmap& getGlyph() const { return FGlyph; }
    void setGlyph(const QPixmap& glyph);
    // The pictures for the mouse over the button and away from it; an empty one
    // leaves the picture as it is.
    void setMouseEnterGlyph(const QPixmap& glyph) { FMouseEnterGlyph = glyph; }
    void setMouseLeaveGlyph(const QPixmap& glyph) { FMouseLeaveGlyph = glyph; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHoverGlyph(bool mouseOver);

    QPixmap FGlyph;
    QPixmap FMouseEnterGlyph;
    QPixmap FMouseLeaveGlyph;
    bool FClickInProgress = false;
};

}  // namespace Quendo::Controls
