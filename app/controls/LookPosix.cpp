// The Windows families are seldom installed on Linux: Liberation Sans, made to the
// metrics of Arial, stands in for all three.
#include <QApplication>

#include "app/controls/Look.h"

namespace Quendo::Controls::Look {

void applyApplicationLook() {
    for (const QString& family : {FAMILY_MS_SANS_SERIF, FAMILY_TAHOMA, FAMILY_ARIAL}) {
        QFont::insertSubstitution(family, FAMILY_STAND_IN);
    }
    QApplication::setFont(bodyFont());
}

}  // namespace Quendo::Controls::Look
