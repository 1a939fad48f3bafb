// Pictures drawn from PNGs that the build rendered from the SVG drawings at the
// scale factors Windows offers (100, 125, 150 and 200 per cent), as
// "<name>@<per cent>.png". The smallest rendering that is at least as large as
// asked is scaled down to the size; beyond 200 per cent the largest is scaled up.
#include <QPainter>
#include <array>

#include "app/Pictures.h"

namespace Quendo::KuvoOnlineCheck::GUI::Pictures {

namespace {

constexpr std::array SCALES_PER_CENT = {100, 125, 150, 200};

QImage rendering(const QString& resource, int perCent) {
    return QImage(QStringLiteral("%1@%2.png").arg(resource).arg(perCent));
}

}  // namespace

QImage draw(const QString& resource, const QSize& pixels) {
    if (pixels.isEmpty()) return {};
    const QImage natural = rendering(resource, SCALES_PER_CENT.front());
    if (natural.isNull()) return {};
    const QSize fitted = natural.size().scaled(pixels, Qt::KeepAspectRatio);
    QImage source = natural;
    for (const int perCent : SCALES_PER_CENT) {
        source = perCent == SCALES_PER_CENT.front() ? natural : rendering(resource, perCent);
        if (source.width() >= fitted.width() && source.height() >= fitted.height()) break;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((pixels.width() - fitted.width()) / 2,
                                   (pixels.height() - fitted.height()) / 2),
                            fitted),
                      source);
    return image;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Pictures
