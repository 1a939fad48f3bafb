/*
 * Converts logical sizes to device pixels around draw.
 */
#include "app/Pictures.h"

#include <QGuiApplication>

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

QPixmap render(const QString& name, const QSize& size) {
    if (size.isEmpty()) return {};
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    // At ratio 1.5 a 32x32 request is drawn with 48x48 pixels; setting the ratio afterwards makes
    // it occupy 32x32 again.
    const QImage image = draw(QStringLiteral(":/pictures/") + name, size * ratio);
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
