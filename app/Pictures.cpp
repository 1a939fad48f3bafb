/*
 * Draws an embedded SVG into a transparent pixmap of the requested logical size.
 */
#include "app/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

QPixmap render(const QString& name, const QSize& size) {
    QSvgRenderer renderer(QStringLiteral(":/pictures/") + name);
    if (!renderer.isValid() || size.isEmpty()) return {};
    // At a ratio of 2, a size of 100 x 50 gives 200 x 100 real pixels, while painting still uses
    // logical coordinates. Without an application object the ratio is 1.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // A picture of 200 x 100 in a square of 100 becomes 100 x 50, drawn 25 below the top.
    const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                             (size.height() - drawn.height()) / 2),
                                     drawn));
    return pixmap;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
