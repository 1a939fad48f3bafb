#pragma once
// The pictures of the window and the pages, embedded in the Qt resource folder
// ":/pictures" and drawn at the size a control shows them. Pictures are named
// without their file type: the build embeds the SVG drawings where Qt draws SVG,
// and elsewhere (Windows) PNGs rendered from them at the screens' scale factors.
//
// GUI thread only.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

inline const QString APP_ICON = QStringLiteral("app-icon");
inline const QString LOGO = QStringLiteral("logo");
inline const QString START_HELP = QStringLiteral("start-help");
inline const QString START_HELP_HOVER = QStringLiteral("start-help-hover");
inline const QString START_CALCULATION = QStringLiteral("start-calc");
inline const QString START_CALCULATION_HOVER = QStringLiteral("start-calc-hover");
inline const QString FOLDER_BUTTON = QStringLiteral("folder-button");
inline const QString NETWORK = QStringLiteral("network");

// The picture at resource (a resource path without file type, ":/pictures/logo")
// drawn into an image of exactly pixels, keeping its proportions, centred on
// transparent pixels; a null image when there is no such picture.
QImage draw(const QString& resource, const QSize& pixels);

// The picture of ":/pictures" drawn at size (logical pixels, sharp on high-density
// screens); a null pixmap when there is no such picture.
QPixmap render(const QString& name, const QSize& size);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
