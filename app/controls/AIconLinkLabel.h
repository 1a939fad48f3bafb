#pragma once
// A text link ("FAQ", "hier"): underlined, in the dark-shadow colour at rest, black
// under the mouse, brand red while pressed, with a hand cursor. Its font is always
// "Microsoft Sans Serif" at 10 points; a font given by the layout is replaced.
// A press and release over the link emits clicked; so do Enter and Space while it
// has the focus, which Tab gives it and which it shows. Screen readers see a link
// that can be pressed, named by its text unless it has an accessible name.

#include <QLabel>

namespace Quendo::Controls {

class TAIconLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TAIconLinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();
    void setTextColor(const QColor& color);

    bool FPressed = false;
    bool FApplyingLook = false;
};

}  // namespace Quendo::Controls
