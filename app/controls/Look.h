#pragma once
// The colours and fonts the window, the pages and the controls share.
//
// Families are the Windows ones the forms were designed with; on Linux
// applyApplicationLook makes Liberation Sans stand in for them.

#include <QColor>
#include <QFont>
#include <QString>

namespace Quendo::Controls::Look {

// The brand red of the title, the red line and a pressed link.
inline QColor brandRed() {
    return QColor(211, 1, 52);
}
// The system's "three-dimensional dark shadow": headlines and links at rest.
inline QColor darkShadow() {
    return QColor(105, 105, 105);
}

inline const QString FAMILY_MS_SANS_SERIF = QStringLiteral("Microsoft Sans Serif");
inline const QString FAMILY_TAHOMA = QStringLiteral("Tahoma");
inline const QString FAMILY_ARIAL = QStringLiteral("Arial");
inline const QString FAMILY_STAND_IN = QStringLiteral("Liberation Sans");

// A font of family at a height of pixelSize pixels.
QFont font(const QString& family, int pixelSize, bool bold = false);
// The window's and the pages' body text: 13 pixels.
QFont bodyFont();

// Process-wide: the body font as the application's font, so that every control
// starts from it, and on Linux Liberation Sans for the three Windows families.
// Needs the QApplication.
void applyApplicationLook();

}  // namespace Quendo::Controls::Look
