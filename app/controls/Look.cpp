/*
 * Builds the shared fonts, sized in pixels so that their height does not follow the logical DPI.
 */
#include "app/controls/Look.h"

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

}  // namespace Quendo::Controls::Look
