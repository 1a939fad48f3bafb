/*
 * Builds the fonts of the controls and sets the application-wide defaults.
 */
#include "app/controls/Look.h"

#include <QApplication>

namespace Quendo::Controls::Look {

QFont font(const QString& family, int pixelSize, bool bold) {
    QFont result(family);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

QFont bodyFont() {
    return font(FAMILY_MS_SANS_SERIF, 13);
}

// Needs an existing application object to apply the font to the widgets.
void applyApplicationLook() {
    for (const QString& family : {FAMILY_MS_SANS_SERIF, FAMILY_TAHOMA, FAMILY_ARIAL}) {
        // Qt turns to the substitute only where the named family is not installed, so controls can
        // go on asking for the original names.
        QFont::insertSubstitution(family, FAMILY_STAND_IN);
    }
    QApplication::setFont(bodyFont());
}

}  // namespace Quendo::Controls::Look
