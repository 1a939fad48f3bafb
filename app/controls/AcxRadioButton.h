#pragma once
// The radio button of the question pages; the radio buttons of one parent form one
// group.

#include <QRadioButton>

namespace Quendo::Controls {

class TAcxRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TAcxRadioButton(QWidget* parent = nullptr) : QRadioButton(parent) {}
};

}  // namespace Quendo::Controls
