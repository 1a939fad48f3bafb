#pragma once
// The label of every page text and of the window title. A one-line label whose text
// does not fit shows the whole text as its tool tip while the mouse is over it.

#include <QLabel>

namespace Quendo::Controls {

class TALabel : public QLabel {
    Q_OBJECT
public:
    explicit TALabel(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
};

}  // namespace Quendo::Controls
