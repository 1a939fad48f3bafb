// kuvo-render-icon: renders the wizard's SVG icon into a square PNG for the icon
// theme, so the build makes the raster icon from the one drawing.
//
//   kuvo-render-icon SVG SIZE PNG
//       Scales the drawing to SIZE x SIZE pixels (aspect kept, centred on a
//       transparent square) and writes it to PNG.
//
// A drawing that cannot be read, or that renders to nothing but transparent pixels,
// is refused rather than shipped as an empty icon. Exit codes: 0 written, 1
// failed, 2 wrong call.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int MAX_SIZE = 4096;

bool hasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) return true;
        }
    }
    return false;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kuvo-render-icon: %s\n", message.c_str());
    return EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: kuvo-render-icon SVG SIZE PNG\n", stderr);
        return EXIT_USAGE;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || size < 1 || size > MAX_SIZE) {
        std::fprintf(stderr, "kuvo-render-icon: SIZE must be 1 to %d\n", MAX_SIZE);
        return EXIT_USAGE;
    }
    // A build machine has no display; the renderer needs none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) return fail(std::string("cannot read the drawing ") + argv[1]);
    const int side = static_cast<int>(size);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QSizeF drawn =
            QSizeF(renderer.defaultSize()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        renderer.render(
            &painter,
            QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn));
    }
    if (!hasVisiblePixel(image)) return fail(std::string("the drawing renders empty: ") + argv[1]);
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        return fail(std::string("cannot write ") + argv[3]);
    }
    return 0;
}
