// The wizard's building blocks on their own: the model's defaults, the page base's
// layout shift, the page factory, and the own controls' looks and behaviour.

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "app/FrameFactory.h"
#include "app/Model.h"
#include "app/NetworkStart.h"
#include "app/controls/AIconLinkLabel.h"
#include "app/controls/ALabel.h"
#include "app/controls/APanel.h"
#include "app/controls/AcxPanelButton.h"
#include "app/controls/Look.h"
#include "app/pages/FrameAbbruch.h"
#include "app/pages/FrameBerechnung.h"
#include "app/pages/FrameErgebnis.h"
#include "app/pages/FrameOrdnerAuswahl.h"
#include "app/pages/FrameStart.h"
#include "app/pages/FrameStartViaNetwork.h"
#include "app/pages/FrameWeitereOrdner.h"
#include "app/pages/FrameWillkommen.h"
#include "framework/environment/HardwareInfo.h"
#include "platform/Volumes.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"

using namespace Quendo::KuvoOnlineCheck::GUI;
using Common::eButton;
using Common::eButtonAction;
using Common::eNextFrame;

namespace {

// A layout with one control above the shift and one below it.
struct TTwoControlsUi {
    // Both stay null until setupUi has run. The controls are children of the page, so Qt deletes
    // them with it and nothing here may delete them.
    QWidget* high = nullptr;
    QWidget* low = nullptr;
    // The heights are picked around the shift of 20 pixels: y = 12 is less than the shift, y = 70
    // is more, so one layout covers both the stopped and the full move.
    void setupUi(QWidget* page) {
        high = new QWidget(page);
        high->setGeometry(10, 12, 5, 5);
        low = new QWidget(page);
        low->setGeometry(125, 70, 5, 5);
    }
};

// The smallest page that can be built on the designed base: it gets a fresh model, null for the
// other two arguments and an empty init. Constructing it is enough to lay out and shift the
// controls, and ui() opens the base's FUi to the test.
class TTwoControlsPage final : public Frame::Base::TDesignedFrame<TTwoControlsUi> {
public:
    TTwoControlsPage() : TDesignedFrame(std::make_shared<Model::TModel>(), nullptr, nullptr) {}
    void init() override {}
    const TTwoControlsUi& ui() const { return FUi; }
};

// Delivers the event directly, so no window has to be shown and the real mouse pointer plays no
// part. sendEvent returns after the handler has run, so the caller can check the new look on the
// next line.
void sendEnter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&widget, &event);
}

// Leave carries no position, so a plain QEvent with that type is enough. Like sendEnter it takes
// effect before it returns.
void sendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// Reads the colour from the palette instead of from painted pixels, so it sees a change only if
// the control sets its WindowText role.
QColor textColor(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
}

}  // namespace

// Each private slot is one test, except initTestCase, which runs once before them, and a slot
// ending in _data, which supplies the rows for the slot of the same name. As the class stands in a
// .cpp file, its moc output has to be included at the end.
class TWizardPartsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Quendo::Testing::Wizard::setUpApplication(); }

    void aFreshModelAndItsReset() {
        Model::TModel model;
        QVERIFY(model.isButtonWeiterZulaessig() && model.isButtonWeiterVisible());
        QVERIFY(model.isButtonZurueckZulaessig() && model.isButtonZurueckVisible());
        QVERIFY(model.isButtonAbbrechenZulaessig() && model.isButtonAbbrechenVisible());
        QVERIFY(model.isButtonsVisible());
        QVERIFY(!model.isSeiteVerlassen() && !model.isSeiteNachVerlassenLoeschen() &&
                !model.isLastPage());
        QVERIFY(model.getButtonWeiterAction() == eButtonAction::Weiter);
        QVERIFY(model.getButtonZurueckAction() == eButtonAction::Zurueck);
        QVERIFY(model.getButtonAbbrechenAction() == eButtonAction::Abbrechen);
        QVERIFY(model.getButtonFocus() == eButton::NONE);
        QVERIFY(!model.getShowWaitCursor());
        QVERIFY(model.getNaechstesFrame() == eNextFrame::Start);

        // Each value set here differs from the default checked above, for example Berechnung
        // instead of Start, so a reset that skipped one of the others would show.
        model.setNaechstesFrame(eNextFrame::Berechnung);
        model.setButtonsVisible(false);
        model.setButtonWeiterAction(eButtonAction::Berechnen);
        model.setIsLastPage(true);
        model.resetDefault();
        // The chosen next page outlives the reset, while the buttons and the last page flag return
        // to their defaults. Navigation can therefore reset the model without losing its target.
        QVERIFY(model.getNaechstesFrame() == eNextFrame::Berechnung);
        QVERIFY(model.isButtonsVisible() && !model.isLastPage());
        QVERIFY(model.getButtonWeiterAction() == eButtonAction::Weiter);
    }

    void designedControlsMoveUpByTwentyPixels() {
        TTwoControlsPage page;
        // 12 - 20 would give -8, but the move stops at the top edge, so the control ends at 0. The
        // lower one has room for the whole shift: 70 - 20 = 50.
        QCOMPARE(page.ui().high->y(), 0);
        QCOMPARE(page.ui().low->y(), 50);
        QCOMPARE(page.ui().low->x(), 125);
    }

    // The kind is not passed to nextFrame: the factory reads it from the model they share, so it
    // must be set before the call.
    void theFactoryMakesANewPageOfTheNamedKind() {
        auto model = std::make_shared<Model::TModel>();
        auto info = std::make_shared<Quendo::KuvoOnlineCheck::InfoContainer::TInfoContainer>();
        Frame::Factory::TFrameFactory factory(model, info, nullptr);
        const std::vector<std::pair<eNextFrame, QString>> kinds{
            {eNextFrame::Start, "FrameStart"},
            {eNextFrame::Willkommen, "FrameWillkommen"},
            {eNextFrame::OrdnerAuswahl, "FrameOrdnerAuswahl"},
            {eNextFrame::WeitereOrdner, "FrameWeitereOrdner"},
            {eNextFrame::Berechnung, "FrameBerechnung"},
            {eNextFrame::Ergebnis, "FrameErgebnis"},
            {eNextFrame::Abbruch, "FrameAbbruch"},
            {eNextFrame::StartViaNetwork, "FrameStartViaNetwork"}};
        for (const auto& [kind, name] : kinds) {
            model->setNaechstesFrame(kind);
            // The caller owns what the factory returns. The pages have no parent, checked below,
            // so no QObject parent deletes them a second time.
            std::unique_ptr<Frame::Base::TFrameBase> first(factory.nextFrame());
            // The first page is still alive here, so its address cannot be reused, and unequal
            // pointers prove that the factory made two pages and did not hand out a stored one.
            std::unique_ptr<Frame::Base::TFrameBase> second(factory.nextFrame());
            QVERIFY(first && second);
            QCOMPARE(first->objectName(), name);
            QVERIFY(first != second);
            QCOMPARE(first->parent(), nullptr);
        }
    }

    void aNetworkStart_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("network");
        QTest::newRow("UNC") << R"(\\qsrv01\quendo\KuvoOnlineCheck.exe)" << true;
        QTest::newRow("extended UNC") << R"(\\?\UNC\qsrv01\quendo\x.exe)" << true;
        // This path also begins with two backslashes, yet it names a local drive, so the prefix
        // alone must not decide. The row above has UNC after the same prefix and does count as
        // network.
        QTest::newRow("extended local") << R"(\\?\C:\Quendo\x.exe)" << false;
        // The bare prefix has no server or share behind it.
        QTest::newRow("two backslashes only") << R"(\\)" << false;
        QTest::newRow("invalid character") << R"(\\qsrv01\a|b)" << false;
        for (const auto& sample : Quendo::Testing::Wizard::Sample::NETWORK_START_CASES) {
            QTest::newRow(sample.name)
                << QString::fromStdString(sample.executable) << sample.network;
        }
    }

    // Runs once for each row of aNetworkStart_data, with a new drive table each time, so no row
    // can influence the next.
    void aNetworkStart() {
        QFETCH(QString, executable);
        QFETCH(bool, network);
        using Quendo::Common::Utils::SysInfo::HardwareInfo::TResourceInfo;
        Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, std::shared_ptr<Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo>>
            drives;
        // Only the drive type varies between the entries; the other resource fields get fixed
        // fillers.
        const auto drive = [](std::uint32_t type) {
            return std::make_shared<TResourceInfo>(type, "", "", "UNKNOWN", false);
        };
        for (const auto& [root, type] : Quendo::Testing::Wizard::Sample::NETWORK_START_DRIVES)
            drives.add(root, drive(type));
        QCOMPARE(NetworkStart::isNetworkStart(executable.toStdString(), drives), network);
    }

    void aLinkChangesItsColourWithTheMouse() {
        Quendo::Controls::TAIconLinkLabel link;
        link.setText("FAQ");
        link.resize(40, 20);
        QSignalSpy clicked(&link, &Quendo::Controls::TAIconLinkLabel::clicked);
        QVERIFY(link.font().underline());
        QCOMPARE(link.font().pointSize(), 10);
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(textColor(link), Quendo::Controls::Look::darkShadow());
        // A font from the layout does not stick.
        link.setFont(QFont("Tahoma", 20));
        // The size is still 10 and not the 20 just set, so the control keeps its own font.
        QCOMPARE(link.font().pointSize(), 10);

        sendEnter(link);
        QCOMPARE(textColor(link), QColor(Qt::black));
        // The link is 40 by 20, so (5, 5) lies inside it. The colour goes from black under the
        // mouse to red while pressed, and back to black on release, because the mouse is still
        // over the link.
        QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(textColor(link), Quendo::Controls::Look::brandRed());
        QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(textColor(link), QColor(Qt::black));
        QCOMPARE(clicked.count(), 1);

        QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
        // x = 200 is far outside the width of 40. Such a release gives no click, so the count
        // stays at 1, and the link takes its resting colour at once, without waiting for a leave
        // event.
        QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(textColor(link), Quendo::Controls::Look::darkShadow());
        QCOMPARE(clicked.count(), 1);
        sendLeave(link);
        QCOMPARE(textColor(link), Quendo::Controls::Look::darkShadow());
    }

    void aPanelButtonShowsItsHoverPicture() {
        Quendo::Controls::TAcxPanelButton button;
        button.resize(40, 20);
        QPixmap normal(40, 20);
        normal.fill(Qt::white);
        QPixmap hover(40, 20);
        hover.fill(Qt::red);
        button.setGlyph(normal);
        button.setMouseLeaveGlyph(normal);
        button.setMouseEnterGlyph(hover);
        // Tab reaches it, as every button.
        QCOMPARE(button.focusPolicy(), Qt::StrongFocus);

        sendEnter(button);
        // Copies of a QPixmap share their cache key until one is changed, so equal keys show that
        // it is the very picture set above, without comparing pixels.
        QCOMPARE(button.getGlyph().cacheKey(), hover.cacheKey());
        sendLeave(button);
        QCOMPARE(button.getGlyph().cacheKey(), normal.cacheKey());

        // While the click is handled the picture stays what it was on release.
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        // Stays 0 if the handler never runs, so the comparison at the end would then fail.
        qint64 duringClick = 0;
        // The connection is direct, so the handler runs inside mouseClick. It sends the leave
        // event in the middle of the click, as happens when a handler opens something over the
        // button, and notes which picture is shown then.
        connect(&button, &QAbstractButton::clicked, [&] {
            sendLeave(button);
            duringClick = button.getGlyph().cacheKey();
        });
        sendEnter(button);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(duringClick, hover.cacheKey());
    }

    void aPanelPaintsItsHeaderBand() {
        Quendo::Controls::TAPanel panel;
        panel.resize(200, 60);
        // Without a heading the band takes no height.
        QCOMPARE(panel.headerHeight(), 0);
        panel.setXUeberschrift("Kopf");
        panel.setXUeberschriftsHintergrundFarbe(QColor(0, 0, 200));
        panel.setXKopfHoehe(30);
        QCOMPARE(panel.headerHeight(), 30);
        panel.setXSingleBorder(true);
        panel.setXBorderColor(QColor(0, 200, 0));
        // grab renders the panel into a pixmap without it being shown on the screen.
        const QImage image = panel.grab().toImage();
        // With a band of 30 pixels, y = 10 lies in the header and y = 45 below it. The second
        // point is on the left edge and must have the border's colour; the third is in the middle
        // of the body, where the band's colour must not reach.
        QCOMPARE(image.pixelColor(5, 10), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(0, 45), QColor(0, 200, 0));
        QVERIFY(image.pixelColor(100, 45) != QColor(0, 0, 200));
    }

    void aLabelTooNarrowShowsItsTextAsHint() {
        Quendo::Controls::TALabel label;
        label.setText("Ein ziemlich langer Text");
        label.resize(30, 16);
        // The hint is checked only after the mouse has entered, with the label already at its
        // final size of 30 pixels. The second label has 300 pixels for a short word, so the same
        // event must leave its hint empty.
        sendEnter(label);
        QCOMPARE(label.toolTip(), label.text());
        Quendo::Controls::TALabel wide;
        wide.setText("kurz");
        wide.resize(300, 16);
        sendEnter(wide);
        QVERIFY(wide.toolTip().isEmpty());
    }
};

// Supplies main with a QApplication, which widgets need before the first of them is constructed.
QTEST_MAIN(TWizardPartsTest)
#include "WizardPartsTest.moc"
