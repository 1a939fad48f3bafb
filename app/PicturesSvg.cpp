// Pictures drawn from their SVG drawings.
#include <QPainter>
#include <QSvgRenderer>

#include "app/Pictures.h"

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

QImage draw(const QString& resource, const QSize& pixels) {
    QSvgRenderer renderer(resource + QStringLiteral(".svg"));
    if (!renderer.isValid() || pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the margins beside the drawing must be cleared
    // before painting.
    image.fill(Qt::transparent);
    // A 200x100 drawing asked for at 64x64 becomes 64x32 and starts at y 16. Floating-point sizes
    // keep fractions that whole pixels would round away.
    const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((pixels.width() - drawn.width()) / 2,
                                             (pixels.height() - drawn.height()) / 2),
                                     drawn));
    return image;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
