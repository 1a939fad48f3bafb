/*
 * Builds icons from a folder of embedded pictures, keeps them by number and lets other code reach
 * them through a service. Constructing the module loads the list at once, each picture passing
 * through loadIcon and disabledLook. The provider is registered during static initialisation and
 * reads DMIMG1 at every call, so it can exist before the module. The constructor does not set that
 * pointer; the destructor clears it.
 */
#include "app/dmimg.h"

#include <QFile>

#include "app/ExceptionHandlerBase.h"
#include "app/Pictures.h"
#include "framework/diagnostics/ServiceLocator.h"

namespace dmimg {

TDMIMG1* DMIMG1 = nullptr;

namespace {

const QString RESOURCE_FOLDER = QStringLiteral(":/IMAGES/");
constexpr int DISABLED_ALPHA = 120;
// The sizes the pictures are drawn at; Qt picks the nearest for a button.
constexpr int ICON_SIZES[] = {16, 24, 32, 48};

QPixmap disabledLook(const QPixmap& enabled) {
    // ARGB32 stores each pixel as one QRgb with colour not premultiplied by alpha, which the cast
    // and the arithmetic below rely on.
    QImage image = enabled.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Scales the alpha already there: 255 becomes 120, 128 becomes 60, and transparent
            // pixels stay at 0. Multiplying before the integer division matters, as dividing first
            // would lose the fraction.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * DISABLED_ALPHA / 255);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon loadIcon(const QString& picture) {
    QIcon icon;
    for (const int size : ICON_SIZES) {
        const QImage image =
            Quendo::KuvoOnlineCheck::GUI::Pictures::draw(picture, QSize(size, size));
        // One size that cannot be drawn discards the whole icon, so a list entry has all sizes or
        // does not exist.
        if (image.isNull()) return {};
        const QPixmap pixmap = QPixmap::fromImage(image);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(disabledLook(pixmap), QIcon::Disabled);
    }
    return icon;
}

struct TStartUp {
    TStartUp() {
        using namespace Quendo::System::Utils::ServiceLocator;
        const auto locator = getServiceLocator();
        if (!locator) return;
        try {
            locator->registerService<IImageListProvider>(
                std::make_shared<TDMIMGImagelistProvider>());
        } catch (const EServiceLocatorException&) {
            // A provider pinned earlier stays.
        }
    }
};
const TStartUp startUp;

}  // namespace

bool TImageList::LoadIconsFromResource(bool silent) {
    QFile list(RESOURCE_FOLDER + QStringLiteral("list"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (silent) return false;
        throw EImageResourceException("Die Resource IMAGES wurde nicht gefunden");
    }
    // Cleared only once the list file is open, so a failed reload keeps the earlier icons.
    FIcons.clear();
    while (!list.atEnd()) {
        const QStringList fields = QString::fromUtf8(list.readLine()).simplified().split(' ');
        bool isNumber = false;
        const int index = fields.value(0).toInt(&isNumber);
        // Skips blank and malformed lines: an empty line gives one empty field, which is no
        // number.
        if (fields.size() != 2 || !isNumber) continue;
        const QIcon icon = loadIcon(RESOURCE_FOLDER + fields[1]);
        // When an index is repeated, the last picture that loads wins.
        if (!icon.isNull()) FIcons[index] = icon;
    }
    return true;
}

QIcon TImageList::getIcon(int index) const {
    const auto found = FIcons.find(index);
    return found == FIcons.end() ? QIcon() : found->second;
}

TDMIMG1::TDMIMG1(QObject* owner) : TDMIMG1(owner, false) {}

TDMIMG1::TDMIMG1(QObject* owner, bool silent)
    : QObject(owner), ImageList1(new TImageList(this)), FSilent(silent) {
    try {
        DataModuleCreate();
    } catch (...) {
        Quendo::System::Application::ExceptionHandlerBase::handleApplicationException(
            this, std::current_exception());
    }
}

TDMIMG1::~TDMIMG1() {
    // Destroying another instance leaves the pointer alone.
    if (DMIMG1 == this) DMIMG1 = nullptr;
}

void TDMIMG1::DataModuleCreate() {
    ImageList1->LoadIconsFromResource(FSilent);
}

TImageList* TDMIMGImagelistProvider::getImagelist() const {
    return DMIMG1 != nullptr ? DMIMG1->ImageList1 : nullptr;
}

}  // namespace dmimg
