// How responsive the wizard stays while it calculates: the real window (on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise) goes through its pages
// to the calculation of TREE as the Quendo folder, and a 10 ms timer on the GUI
// thread records how late each of its ticks comes while the walk runs. Long gaps
// would mean the walk or the 300 ms poll blocks the window.
//
//   kuvo-bench-wizard TREE      (a tree of kuvo-bench-make-tree; the marker files of
//                                an installation are added to it)

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/FormMain.h"
#include "app/controls/Look.h"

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TREE\n", argv[0]);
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

    std::vector<double> gaps;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gaps.push_back(static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();
    click(window, "btnWeiter");
    if (!waitFor(window, "FrameErgebnis", 3'600'000)) return 1;
    const double seconds = static_cast<double>(total.elapsed()) / 1000.0;
    ticker.stop();

    std::sort(gaps.begin(), gaps.end());
    const auto at = [&gaps](double share) {
        return gaps.empty()
                   ? 0.0
                   : gaps[static_cast<std::size_t>(share * static_cast<double>(gaps.size() - 1))];
    };
    std::printf("calculation to result page: %.2f s\n", seconds);
    std::printf(
        "GUI timer ticks (10 ms): %zu, gap median %.1f ms, 99th percentile %.1f ms, max %.1f ms\n",
        gaps.size(), at(0.5), at(0.99), gaps.empty() ? 0.0 : gaps.back());
    return 0;
}
