// How responsive the wizard stays (on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise), with a 10 ms timer on the GUI thread that records how late each
// of its ticks comes. Long gaps would mean that the window does not answer.
//
//   kuvo-bench-wizard TREE         the real window goes through its pages to the
//                                  calculation of TREE (a tree of kuvo-bench-make-tree;
//                                  the marker files of an installation are added)
//   kuvo-bench-wizard --folders N  the folder tree opens a folder holding N
//                                  sub-folders (made once in /tmp/kuvo-bench-folders/):
//                                  the time until all of them are in the tree

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/FormMain.h"
#include "app/Model.h"
#include "app/controls/Look.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/lang/ManagedDictionary.h"
#include "platform/Volumes.h"

namespace {

using Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain;

// Runs the event loop until the window shows page, or for timeoutMs at most.
bool waitFor(const TAFMain& window, const char* page, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const auto* current = window.getCurrentFrame();
        if (current != nullptr && current->objectName() == QLatin1String(page)) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

void click(const TAFMain& window, const char* name) {
    window.findChild<QAbstractButton*>(QLatin1String(name))->click();
}

}  // namespace

// Records how late each tick of a 10 ms timer comes.
class TTickGaps {
public:
    TTickGaps() {
        FTicker.setInterval(10);
        QObject::connect(&FTicker, &QTimer::timeout, [this] {
            FGaps.push_back(static_cast<double>(FSinceTick.nsecsElapsed()) / 1e6);
            FSinceTick.restart();
        });
        FSinceTick.start();
        FTicker.start();
    }
    void print() {
        FTicker.stop();
        std::sort(FGaps.begin(), FGaps.end());
        const auto at = [this](double share) {
            return FGaps.empty() ? 0.0
                                 : FGaps[static_cast<std::size_t>(
                                       share * static_cast<double>(FGaps.size() - 1))];
        };
        std::printf(
            "GUI timer ticks (10 ms): %zu, gap median %.1f ms, 99th percentile %.1f ms, "
            "max %.1f ms\n",
            FGaps.size(), at(0.5), at(0.99), FGaps.empty() ? 0.0 : FGaps.back());
    }

private:
    QTimer FTicker;
    QElapsedTimer FSinceTick;
    std::vector<double> FGaps;
};

int benchFolderTree(int count) {
    using namespace Quendo::KuvoOnlineCheck::GUI;
    using Quendo::Common::Utils::SysInfo::HardwareInfo::TResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable;
    // Kept for the next run: making the folders takes longer than the measurement.
    // The drive holds the folder, so that the drive's own probe and listing are over
    // before the folder opens.
    const std::string drive = "/tmp/kuvo-bench-folders/";
    const std::string folder = drive + std::to_string(count) + " Ordner/";
    if (!std::filesystem::exists(folder + "Ordner 1")) {
        for (int i = 0; i < count; ++i) {
            std::filesystem::create_directories(folder + "Ordner " + std::to_string(count - i));
        }
    }
    auto table =
        std::make_shared<Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, std::shared_ptr<IResourceInfo>>>();
    table->add(drive, std::make_shared<TResourceInfo>(Quendo::Platform::DRIVE_FIXED, "", "", "ext4",
                                                      true));
    Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl::setDriveSource(
        [table](const auto&) { return std::static_pointer_cast<TResourceTable>(table); });
    Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl page(
        std::make_shared<Model::TModel>(),
        std::make_shared<Quendo::KuvoOnlineCheck::InfoContainer::TInfoContainer>(), nullptr);
    page.resize(884, 421);
    page.show();
    page.init();
    const auto nodeOf = [&page](const std::string& path) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(page.findChild<QTreeWidget*>()); *it != nullptr; ++it) {
            std::string own = page.folderOf(**it);
            if (own.empty()) continue;
            if (own.back() != '/') own += '/';
            if (own == path) return *it;
        }
        return nullptr;
    };
    QTreeWidgetItem* driveNode = nodeOf(drive);
    if (driveNode == nullptr) return 1;
    driveNode->setExpanded(true);
    QElapsedTimer waited;
    waited.start();
    QTreeWidgetItem* node = nullptr;
    while ((node = nodeOf(folder)) == nullptr && waited.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (node == nullptr) return 1;
    QCoreApplication::processEvents();
    TTickGaps gaps;
    QElapsedTimer clock;
    clock.start();
    node->setExpanded(true);
    // The listing (on its thread) ends where the first sub-folders come in.
    double listed = 0;
    while (node->childCount() < count && clock.elapsed() < 600'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (listed == 0 && node->childCount() > 0) {
            listed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%d sub-folders in the tree: %.2f s (listed and sorted after %.2f s)\n",
                node->childCount(), seconds, listed);
    gaps.print();
    Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl::setDriveSource({});
    return node->childCount() == count ? 0 : 1;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--folders") {
        Quendo::Controls::Look::applyApplicationLook();
        return benchFolderTree(std::atoi(argv[2]));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TREE | --folders N\n", argv[0]);
        return 2;
    }
    const std::string tree = argv[1];
    std::ofstream(tree + "/Stand.ini") << "[Stand]\n";
    std::filesystem::create_directories(tree + "/Mavrek/Prog");
    std::ofstream(tree + "/Mavrek/Prog/ident.mk") << "Quendo\n";
    Quendo::Controls::Look::applyApplicationLook();

    TAFMain window;
    window.show();
    if (!waitFor(window, "FrameStart", 10000)) return 1;
    click(window, "btnBerechnungStarten");
    waitFor(window, "FrameWillkommen", 10000);
    click(window, "btnWeiter");
    waitFor(window, "FrameOrdnerAuswahl", 10000);
    window.findChild<QLineEdit*>(QStringLiteral("edtQuendoInstallDir"))
        ->setText(QString::fromStdString(tree));
    click(window, "btnWeiter");
    waitFor(window, "FrameWeitereOrdner", 10000);

    QElapsedTimer total;
    total.start();
    TTickGaps gaps;
    click(window, "btnWeiter");
    if (!waitFor(window, "FrameErgebnis", 3'600'000)) return 1;
    std::printf("calculation to result page: %.2f s\n",
                static_cast<double>(total.elapsed()) / 1000.0);
    gaps.print();
    return 0;
}
