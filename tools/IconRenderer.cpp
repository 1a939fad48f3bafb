// kuvo-render-icon: renders the wizard's SVG drawings into PNGs, so the build makes
// every raster picture from the one drawing: the icon theme's icon, and the
// pictures of a build without Qt's SVG support (Windows).
//
//   kuvo-render-icon SVG SIZE PNG
//       Scales the drawing to SIZE x SIZE pixels (aspect kept, centred on a
//       transparent square) and writes it to PNG.
//   kuvo-render-icon --scale FACTOR SVG PNG
//       Renders the drawing at its own size times FACTOR (0.25 to 16, each side
//       rounded to whole pixels), as a screen of that scale factor shows it.
//   kuvo-render-icon --ico SVG ICO
//       Writes a Windows icon file holding the drawing at 16, 20, 24, 32, 40, 48,
//       64 and 256 pixels, each stored as PNG (Windows Vista and later read them).
//
// A drawing that cannot be read, or that renders to nothing but transparent pixels,
// is refused rather than shipped as an empty icon. Exit codes: 0 written, 1
// failed, 2 wrong call.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int MAX_SIZE = 4096;
constexpr double MIN_FACTOR = 0.25;
constexpr double MAX_FACTOR = 16;
constexpr int ICON_SIZES[] = {16, 20, 24, 32, 40, 48, 64, 256};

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

int usage() {
    std::fputs(
        "usage: kuvo-render-icon SVG SIZE PNG\n"
        "       kuvo-render-icon --scale FACTOR SVG PNG\n"
        "       kuvo-render-icon --ico SVG ICO\n",
        stderr);
    return EXIT_USAGE;
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The drawing scaled into size (aspect kept, centred on transparent pixels).
QImage draw(QSvgRenderer& renderer, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                             (size.height() - drawn.height()) / 2),
                                     drawn));
    return image;
}

}  // namespace

// An icon file: its header, one directory entry per picture, then the pictures.
QByteArray iconFile(const std::vector<QImage>& images) {
    std::vector<QByteArray> pictures;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) return {};
        pictures.push_back(png);
    }
    QByteArray file;
    appendLittleEndian(file, 0, 2);  // reserved
    appendLittleEndian(file, 1, 2);  // an icon, not a cursor
    appendLittleEndian(file, static_cast<quint32>(images.size()), 2);
    quint32 offset = static_cast<quint32>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // 256 is written as 0: the field has one byte.
        file.append(static_cast<char>(images[i].width() & 0xFF));
        file.append(static_cast<char>(images[i].height() & 0xFF));
        appendLittleEndian(file, 0, 2);   // no palette, reserved
        appendLittleEndian(file, 1, 2);   // colour planes
        appendLittleEndian(file, 32, 2);  // bits per pixel
        appendLittleEndian(file, static_cast<quint32>(pictures[i].size()), 4);
        appendLittleEndian(file, offset, 4);
        offset += static_cast<quint32>(pictures[i].size());
    }
    for (const QByteArray& png : pictures) file.append(png);
    return file;
}

int writeIcon(const char* svg, const char* ico) {
    QSvgRenderer renderer(QString::fromLocal8Bit(svg));
    if (!renderer.isValid()) return fail(std::string("cannot read the drawing ") + svg);
    std::vector<QImage> images;
    for (const int side : ICON_SIZES) {
        images.push_back(draw(renderer, QSize(side, side)));
        if (!hasVisiblePixel(images.back())) {
            return fail(std::string("the drawing renders empty: ") + svg);
        }
    }
    const QByteArray bytes = iconFile(images);
    QFile file(QString::fromLocal8Bit(ico));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return fail(std::string("cannot write ") + ico);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--ico") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return writeIcon(argv[2], argv[3]);
    }
    const bool scaled = argc == 5 && std::string(argv[1]) == "--scale";
    if (argc != 4 && !scaled) return usage();
    const char* const number = argv[2];
    const char* const svg = argv[scaled ? 3 : 1];
    const char* const png = argv[scaled ? 4 : 3];
    char* end = nullptr;
    const double value = std::strtod(number, &end);
    if (*number == '\0' || *end != '\0') return usage();
    if (scaled && !(value >= MIN_FACTOR && value <= MAX_FACTOR)) {
        std::fprintf(stderr, "kuvo-render-icon: FACTOR must be %g to %g\n", MIN_FACTOR, MAX_FACTOR);
        return EXIT_USAGE;
    }
    if (!scaled && (value != static_cast<int>(value) || value < 1 || value > MAX_SIZE)) {
        std::fprintf(stderr, "kuvo-render-icon: SIZE must be 1 to %d\n", MAX_SIZE);
        return EXIT_USAGE;
    }
    // A build machine has no display; the renderer needs none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QSvgRenderer renderer(QString::fromLocal8Bit(svg));
    if (!renderer.isValid()) return fail(std::string("cannot read the drawing ") + svg);
    const QSize size = scaled ? QSize(qRound(renderer.defaultSize().width() * value),
                                      qRound(renderer.defaultSize().height() * value))
                              : QSize(static_cast<int>(value), static_cast<int>(value));
    if (size.isEmpty()) return fail(std::string("the drawing has no size: ") + svg);
    const QImage image = draw(renderer, size);
    if (!hasVisiblePixel(image)) return fail(std::string("the drawing renders empty: ") + svg);
    if (!image.save(QString::fromLocal8Bit(png), "PNG")) {
        return fail(std::string("cannot write ") + png);
    }
    return 0;
}
