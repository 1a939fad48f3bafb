#pragma once
// How full the recommended package is, as a bar: the scale runs to the next larger
// package (further when the data exceeds it), the recommended package's size is
// marked on it, and the compressed data fills it from the left, in the bar colour
// up to the package and in the brand red beyond it. Without a package nothing is
// painted (the headroom text beside it says so). The same painting serves the
// details dialog and the report.
//
// GUI thread only (painting on an image may happen on any thread).

#include <QWidget>
#include <optional>

#include "calculation/PackageHeadroom.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

using PackageHeadroom::TPackageHeadroom;

void paintHeadroomBar(QPainter& painter, const QRectF& rect,
                      const std::optional<TPackageHeadroom>& headroom, double compressedBytes,
                      const QFont& font);
// The height paintHeadroomBar needs with font.
qreal headroomBarHeight(const QFont& font);

class THeadroomBar : public QWidget {
    Q_OBJECT
public:
    explicit THeadroomBar(QWidget* parent = nullptr);

    void setHeadroom(const std::optional<TPackageHeadroom>& headroom, double compressedBytes);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TPackageHeadroom> FHeadroom;
    double FCompressedBytes = 0;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
