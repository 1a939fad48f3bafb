#pragma once
// The pictures of the window and the pages, embedded as SVG in the Qt resource
// folder ":/pictures" and drawn at the size a control shows them.
//
// GUI thread only.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

inline const QString APP_ICON = QStringLiteral("app-icon.svg");
inline const QString LOGO = QStringLiteral("logo.svg");
inline const QString START_HELP = QStringLiteral("start-help.svg");
inline const QString START_HELP_HOVER = QStringLiteral("start-help-hover.svg");
inline const QString START_CALCULATION = QStringLiteral("start-calc.svg");
inline const QString START_CALCULATION_HOVER = QStringLiteral("start-calc-hover.svg");
inline const QString FOLDER_BUTTON = QStringLiteral("folder-button.svg");
inline const QString NETWORK = QStringLiteral("network.svg");

// The picture drawn at size (logical pixels, sharp on high-density screens), keeping
// its proportions and centred; a null pixmap when there is no such picture.
QPixmap render(const QString& name, const QSize& size);

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
