// Windows has the families the forms were designed with; nothing stands in.
#include <QApplication>

#include "app/controls/Look.h"

namespace Quendo::Controls::Look {

void applyApplicationLook() {
    QApplication::setFont(bodyFont());
}

}  // namespace Quendo::Controls::Look
