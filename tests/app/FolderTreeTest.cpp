// The folder tree of further sources: what it offers, ticking with the Quendo
// folder locked, lazy loading, hidden folders, a listing that does not answer,
// the folders it hands to the calculation, and a whole run with two of them.

#include <QCollator>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app/SystemAccess.h"
#include "app/pages/FolderLister.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "calculation/SizeDisplayHelper.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"
#include "tests/support/GatedFileSystem.h"

using namespace Quendo::Testing::Wizard;
using Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister::TFolderLister;
namespace SystemAccess = Quendo::KuvoOnlineCheck::GUI::SystemAccess;
using Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl;
using Quendo::Testing::TTempDir;

namespace {

using TPage = TFrameWeitereOrdnerAuswahl;

using TStuckFileSystem = Quendo::Testing::TGatedFileSystem;

// The system's file system, where the entries of one name also carry the hidden
// attribute, as Windows lets any folder carry it.
class THidingFileSystem final : public Quendo::Platform::IFileSystem {
public:
    // The name is compared with an entry's last name only, so it applies in whichever folder such
    // an entry lies.
    explicit THidingFileSystem(std::string name) : FName(std::move(name)) {}

    std::unique_ptr<Quendo::Platform::IDirectoryListing> openListing(
        const std::string& folder, std::uint32_t& error) const override {
        // The listing passes through unchanged; the added attribute shows only when an entry is
        // described by its path.
        return Quendo::Platform::systemFileSystem().openListing(folder, error);
    }
    bool describeEntry(const std::string& path, Quendo::Platform::TFindEntry& entry,
                       std::uint32_t& error) const override {
        // On failure entry may not be filled, so the name is looked at only after success.
        if (!Quendo::Platform::systemFileSystem().describeEntry(path, entry, error)) return false;
        if (entry.name == FName) entry.attributes |= Quendo::Platform::FILE_ATTRIBUTE_HIDDEN;
        return true;
    }
    Quendo::Platform::ePathKind pathKind(const std::string& path) const override {
        return Quendo::Platform::systemFileSystem().pathKind(path);
    }
    std::string canonicalPath(const std::string& path) const override {
        return Quendo::Platform::systemFileSystem().canonicalPath(path);
    }

private:
    const std::string FName;
};

// The page keeps its tree under this object name, by which the driver finds it.
QTreeWidget* treeOf(TWizardDriver& driver) {
    return driver.find<QTreeWidget>(QStringLiteral("DirBrowserTreeView"));
}

// path with its "/" written as the system's delimiter.
std::string native(std::string path) {
    // Changes nothing where the delimiter is "/" already.
    std::replace(path.begin(), path.end(), '/', Quendo::Platform::PATH_DELIMITER);
    return path;
}

// The node whose folder is folder (with or without trailing delimiter; "/" stands
// for the system's delimiter).
QTreeWidgetItem* nodeOf(TWizardDriver& driver, std::string folder) {
    folder = native(folder);
    // Both sides lose their trailing delimiters before the comparison, so "E:\" and "E:" meet. The
    // size check keeps the POSIX root "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == Quendo::Platform::PATH_DELIMITER)
        folder.pop_back();
    // Walks the nodes that exist so far, hidden ones included. A folder whose parent has not been
    // opened has no node yet, so the answer for it is nullptr.
    QTreeWidgetItemIterator it(treeOf(driver));
    for (; *it != nullptr; ++it) {
        std::string own = TPage::folderOf(**it);
        while (own.size() > 1 && own.back() == Quendo::Platform::PATH_DELIMITER) own.pop_back();
        if (own == folder) return *it;
    }
    return nullptr;
}

// The direct children in the order of the tree, including those that are hidden.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
}

// Opens node and waits for its sub-folders.
bool expand(QTreeWidgetItem* node) {
    // The children come later from the listing, so success means that their number has grown. Use
    // it for the first opening only: a node already loaded, or a folder without sub-folders, runs
    // into the 5 seconds and gives false. One new child is enough, so the list need not be
    // complete yet.
    const int before = node->childCount();
    node->setExpanded(true);
    return QTest::qWaitFor([&] { return node->childCount() > before; }, 5000);
}

// Clicks the node's check box as the user does.
void click(QTreeWidgetItem* node) {
    // Sets the state on the item, which makes the tree report a change just as a click does. A
    // node ticked in part becomes ticked, since only Qt::Checked turns into Qt::Unchecked.
    node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool goToTree(TWizardDriver& driver, const std::string& installation) {
    return driver.goToFolderTree(installation);
}

}  // namespace

// Each test builds a demo machine with its folders first and the wizard after it, so the window is
// destroyed before the folders. Tests that replace the file system or the volumes keep the driver
// in a block of its own, so that the replacement is taken back only once the window is gone.
class TFolderTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Comes before the set-up, so that messages from the set-up are recorded as well.
        recordLog();
        setUpApplication();
    }

    // Checks the tree as it first appears and then the locked Quendo folder: nodes are opened step
    // by step, each tick is compared with the filter, and clicks must change nothing.
    void theTreeOffersKnownFoldersDrivesAndTheQuendoFolder() {
        TDemoMachine machine;
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        QCOMPARE(driver.find<QWidget>("btnWeiter")->property("text").toString(),
                 QString("Berechnung starten"));
        auto* root = treeOf(driver)->topLevelItem(0);
        QCOMPARE(root->text(0), QString("Dieser PC"));
        QCOMPARE(TPage::imageOf(*root), 0);
        // The paths end with a delimiter, which the node texts leave out.
        const QString disk = QString::fromStdString(machine.disk).chopped(1);
        const QString share = QString::fromStdString(machine.share).chopped(1);
        // Known folders come first, then the drives. The disk has no name of its own, so its text
        // starts with the blank before the bracket.
        QCOMPARE(childTexts(root), (QStringList{"Bilder", "Dokumente", " (" + disk + ")",
                                                QString::fromStdString(Sample::DATA_SHARE_NAME) +
                                                    " (" + share + ")"}));
        // The image number tells the kinds of node apart. The share's 3 here becomes 4 when its
        // listing does not answer, which a later test relies on.
        QCOMPARE(TPage::imageOf(*root->child(0)), 6);
        QCOMPARE(TPage::imageOf(*root->child(1)), 8);
        QCOMPARE(TPage::imageOf(*root->child(2)), 2);
        QCOMPARE(TPage::imageOf(*root->child(3)), 3);
        // A folder without sub-folders must not promise any by a forced expand sign.
        QVERIFY(root->child(0)->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator);

        auto* quendo = nodeOf(driver, machine.installation);
        QVERIFY(quendo != nullptr);
        // The Quendo folder hangs below its drive and not beside it, and the way to it is open
        // without anyone having expanded the drive.
        QCOMPARE(quendo->parent(), root->child(2));
        QCOMPARE(TPage::imageOf(*quendo), 5);
        QCOMPARE(quendo->checkState(0), Qt::Checked);
        QVERIFY(quendo->parent()->isExpanded());

        // Inside the Quendo folder the rules decide, and the user cannot change it.
        QVERIFY(expand(quendo));
        auto* program = nodeOf(driver, machine.installation + "/Mavrek");
        QVERIFY(program != nullptr);
        // Each level has to be opened before the next one can be found, because nodeOf knows
        // loaded nodes only.
        QVERIFY(expand(program));
        auto* excluded = nodeOf(driver, machine.installation + "/Mavrek/Prog");
        QVERIFY(expand(nodeOf(driver, machine.installation + "/Daten")));
        // However deep it is opened, each tick stays the rules' own decision.
        const auto userInfo = driver.window().getInfoContainer()->getUserInfo();
        for (QTreeWidgetItemIterator it(treeOf(driver)); *it != nullptr; ++it) {
            // Starting with the installation's path is what counts as inside; the drives, known
            // folders and folders beside it are passed over.
            const std::string folder = TPage::folderOf(**it);
            if (folder.rfind(machine.installation, 0) != 0) continue;
            // The filter is asked with a trailing delimiter, which the node's folder does not have
            // here.
            const bool excludedByRules =
                userInfo->getKuvoOnlineFilter()->isExcludedFolder(folder + "/");
            QCOMPARE((*it)->checkState(0), excludedByRules ? Qt::Unchecked : Qt::Checked);
        }
        QCOMPARE(excluded->checkState(0), Qt::Unchecked);
        QCOMPARE(program->checkState(0), Qt::Checked);
        // click() does change the item's state; the page has to put the rules' state back. All
        // three kinds are tried: the folder itself, one excluded by the rules and one included.
        click(quendo);
        QCOMPARE(quendo->checkState(0), Qt::Checked);
        click(excluded);
        QCOMPARE(excluded->checkState(0), Qt::Unchecked);
        click(program);
        QCOMPARE(program->checkState(0), Qt::Checked);
    }

    // The selection is made while the siblings may still be arriving, and those push the node
    // down; so the position is checked after they are all there.
    void theQuendoFolderIsSelectedAndInViewOnceItsWayIsListed() {
        TDemoMachine machine;
        // Enough folders beside it that it lies below the visible part unless scrolled.
        for (int i = 0; i < 60; ++i) machine.temp.makeFolder("disk/Akte " + std::to_string(i));
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        auto* quendo = nodeOf(driver, machine.installation);
        auto* tree = treeOf(driver);
        // Retried, because the selection depends on listings that arrive later.
        QTRY_COMPARE(tree->currentItem(), quendo);
        // 60 folders were added beside the disk's own, so more than 60 children show that the
        // siblings have been loaded.
        QTRY_VERIFY(nodeOf(driver, machine.disk)->childCount() > 60);
        // The whole row has to lie in the visible part, not just touch it. Both rectangles are in
        // the viewport's coordinates.
        QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(quendo)));
    }

    // Enough folders for the listing to be a real load. They are created in falling order and with
    // changing case, so neither the order of creation nor a plain comparison of characters gives
    // the expected result.
    void manySubFoldersComeInNameOrderAndComplete() {
        TDemoMachine machine;
        QStringList expected;
        for (int i = 0; i < 4500; ++i) {
            // Even numbers get the small letter, odd ones the capital: "akte 4500", "Akte 4499",
            // "akte 4498". Sorted with regard to case, the two groups would fall apart.
            const std::string name = (i % 2 == 0 ? "akte " : "Akte ") + std::to_string(4500 - i);
            machine.temp.makeFolder("disk/Viele/" + name);
            expected << QString::fromStdString(name);
        }
        QCollator collator;
        // Digits are compared as characters, since the numeric mode stays off: "akte 10" comes
        // before "akte 9".
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(
            expected.begin(), expected.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        QVERIFY(expand(nodeOf(driver, machine.disk)));
        auto* viele = nodeOf(driver, machine.disk + "Viele");
        viele->setExpanded(true);
        // Waits for the full number instead of using expand(), which is content with the first
        // child and could return while folders are still missing.
        QTRY_COMPARE_WITH_TIMEOUT(viele->childCount(), 4500, 10000);
        QCOMPARE(childTexts(viele), expected);
    }

    // The system's own mounts (by their file-system type, Volumes.h) are not offered
    // below a drive, so ticking the drive does not measure them.
    void theSystemsOwnMountsAreNotOffered() {
        // A stick: on Linux mounted below /run, where the system's own mounts are too.
        const std::string stick =
            Quendo::Platform::PATH_DELIMITER == '/' ? "/run/media/anna/STICK/" : "E:\\";
        // The stick is handed to the demo machine as a further drive, so the page has to offer it
        // although its path looks like one of the system's.
        TDemoMachine machine({stick});
        // Answers only the question about the system's mounts. The other queries fail, so a result
        // of this test cannot rest on them.
        class TSystemMounts final : public Quendo::Platform::IVolumes {
        public:
            explicit TSystemMounts(std::string root) : FRoot(std::move(root)) {}
            bool listVolumes(std::vector<Quendo::Platform::TVolume>&,
                             std::uint32_t&) const override {
                return false;
            }
            bool getUniversalName(const Quendo::Platform::TVolume&, std::string&, std::string&,
                                  std::uint32_t&) const override {
                return false;
            }
            bool getVolumeInformation(const Quendo::Platform::TVolume&, std::string&,
                                      std::uint32_t&, std::uint32_t&) const override {
                return false;
            }
            bool listSystemMountPoints(std::vector<std::string>& roots,
                                       std::uint32_t&) const override {
                // Exactly one mount point, replacing whatever the list held before.
                roots = {FRoot};
                return true;
            }

        private:
            const std::string FRoot;
        };
        // Declares an ordinary folder of the disk to be a mount of the system, so the test needs
        // no real mount and no special rights.
        SystemAccess::setVolumes(std::make_shared<TSystemMounts>(native(machine.disk + "Fotos/")));
        {
            TWizardDriver driver;
            QVERIFY(goToTree(driver, machine.installation));
            // A real volume is offered.
            QVERIFY(nodeOf(driver, stick) != nullptr);
            auto* diskNode = nodeOf(driver, machine.disk);
            QVERIFY(expand(diskNode));
            // The disk otherwise shows "Archiv", "Fotos" and "Quendo"; only the mount is missing.
            QTRY_COMPARE(childTexts(diskNode), (QStringList{"Archiv", "Quendo"}));
            click(diskNode);
            // Hands the ticked folders to the user info, as going on to the next page would, but
            // without starting a calculation.
            driver.window().getCurrentFrame()->beforeNext();
            const auto dirs =
                driver.window().getInfoContainer()->getUserInfo()->getKuvoOnlineDirs();
            QVERIFY(std::find(dirs.begin(), dirs.end(), machine.disk + "Fotos/") == dirs.end());
        }
        // Takes the replacement out again, since it applies to the whole process and not only to
        // this test.
        SystemAccess::setVolumes(nullptr);
    }

    // An answer that comes after the tree was built again belongs to no node of it.
    void aLateAnswerFindsNoNodeOfANewTree() {
        TDemoMachine machine;
        // Holds back the listing of this one folder until open() is called; the others answer as
        // usual.
        TStuckFileSystem stuck(machine.share + "Vorlagen/");
        machine.temp.makeFolder("share/Vorlagen/Briefe");
        // The page gets a pointer to a local object, so it has to be reset before this test
        // returns.
        SystemAccess::setFileSystem(&stuck);
        {
            TWizardDriver driver;
            QVERIFY(goToTree(driver, machine.installation));
            QVERIFY(expand(nodeOf(driver, machine.share)));
            nodeOf(driver, machine.share + "Vorlagen")->setExpanded(true);
            // Gives the request time to be on its way, so that an answer is really outstanding
            // when the tree is built again.
            QTest::qWait(100);
            // Builds the tree anew. Nodes found before are gone, so the lines below look them up
            // again instead of keeping pointers.
            driver.window().getCurrentFrame()->init();
            QVERIFY(expand(nodeOf(driver, machine.share)));
            stuck.open();
            // Time for the late answer to arrive. Its absence cannot be waited for by a condition,
            // only by a fixed pause.
            QTest::qWait(300);
            QTreeWidgetItemIterator it(treeOf(driver));
            // "Briefe" could come only from the answer asked for by the old tree, because
            // "Vorlagen" has not been opened in the new one.
            for (; *it != nullptr; ++it) QVERIFY((*it)->text(0) != QString("Briefe"));
        }
        SystemAccess::setFileSystem(nullptr);
    }

    void tickingSpreadsToLoadedSubFoldersAndShowsMixedStates() {
        TDemoMachine machine;
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        auto* diskNode = nodeOf(driver, machine.disk);
        QVERIFY(expand(diskNode));
        // Opening again adds nothing twice.
        const QStringList first = childTexts(diskNode);
        QCOMPARE(first, (QStringList{"Archiv", "Fotos", "Quendo"}));
        diskNode->setExpanded(false);
        diskNode->setExpanded(true);
        // A second listing, if one were started, would have arrived by then and shown up as
        // doubled names.
        QTest::qWait(300);
        QCOMPARE(childTexts(diskNode), first);

        auto* archiv = nodeOf(driver, machine.disk + "Archiv");
        QVERIFY(expand(archiv));
        // One click on the drive; the checks below look at a child, at a grandchild and at the
        // Quendo folder, which does not follow it.
        click(diskNode);
        QCOMPARE(archiv->checkState(0), Qt::Checked);
        QCOMPARE(nodeOf(driver, machine.disk + "Archiv/2023")->checkState(0), Qt::Checked);
        QCOMPARE(nodeOf(driver, machine.disk + "Fotos")->checkState(0), Qt::Checked);
        // The Quendo folder keeps the rules' ticks, so the disk is ticked in part.
        QCOMPARE(nodeOf(driver, machine.installation)->checkState(0), Qt::Checked);
        // ".versteckt" beside it stays ticked, so "Archiv" is neither full nor empty, and the
        // mixed state goes on up to the drive.
        click(nodeOf(driver, machine.disk + "Archiv/2023"));
        QCOMPARE(archiv->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(diskNode->checkState(0), Qt::PartiallyChecked);

        // A folder opened below a ticked one comes ticked.
        auto* fotos = nodeOf(driver, machine.disk + "Fotos");
        QCOMPARE(fotos->checkState(0), Qt::Checked);
    }

    // Hidden is the attribute the system gives: a dot folder on POSIX (and under
    // wine), any folder that carries it on Windows.
    void hiddenFoldersShowOnlyWhenAsked() {
        TDemoMachine machine;
        // Marks "2023" as hidden, a name without a dot, so that the attribute is tested apart from
        // the dot folder.
        THidingFileSystem hiding("2023");
        SystemAccess::setFileSystem(&hiding);
        {
            TWizardDriver driver;
            QVERIFY(goToTree(driver, machine.installation));
            QVERIFY(expand(nodeOf(driver, machine.disk)));
            QVERIFY(expand(nodeOf(driver, machine.disk + "Archiv")));
            auto* dotted = nodeOf(driver, machine.disk + "Archiv/.versteckt");
            auto* marked = nodeOf(driver, machine.disk + "Archiv/2023");
            // Hidden folders have nodes from the start and are just not shown, so the switch needs
            // no new listing.
            QVERIFY(dotted != nullptr && marked != nullptr);
            QVERIFY(dotted->isHidden());
            QVERIFY(marked->isHidden());
            QVERIFY(!nodeOf(driver, machine.disk + "Archiv")->isHidden());
            auto* show = driver.find<QAbstractButton>("ckbVersteckteDateien");
            // Clicks near the left edge, where the box itself is. The default is the middle of the
            // widget, and a check box wider than its text does not react there.
            QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(8, 10));
            QVERIFY(!dotted->isHidden());
            QVERIFY(!marked->isHidden());
            QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(8, 10));
            QVERIFY(dotted->isHidden());
            QVERIFY(marked->isHidden());
        }
        SystemAccess::setFileSystem(nullptr);
    }

    void aListingThatDoesNotAnswerShowsTheFolderAsUnreadable() {
        TDemoMachine machine;
        TStuckFileSystem stuck(machine.share);
        SystemAccess::setFileSystem(&stuck);
        // Set before the window exists, so that its first listings already run with the short
        // limit.
        TPage::setListingTimeLimit(200);
        {
            TWizardDriver driver;
            QVERIFY(goToTree(driver, machine.installation));
            auto* shareNode = nodeOf(driver, machine.share);
            // The probe of the share does not answer in time.
            QTRY_COMPARE_WITH_TIMEOUT(TPage::imageOf(*shareNode), 4, 3000);
            // A folder that cannot be read offers no expand sign, as there is nothing to open.
            QCOMPARE(shareNode->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
            // Not readable now does not mean not wanted: the user can still tick the share.
            click(shareNode);
            QCOMPARE(shareNode->checkState(0), Qt::Checked);
            // When it answers after all, the share is offered as it is.
            stuck.open();
            QTRY_COMPARE_WITH_TIMEOUT(TPage::imageOf(*shareNode), 3, 3000);
            // The late answer must restore more than the image: the node can be opened again and
            // gets its sub-folders.
            QVERIFY(expand(shareNode));
            QCOMPARE(childTexts(shareNode), QStringList{"Vorlagen"});
        }
        SystemAccess::setFileSystem(nullptr);
        // The limit belongs to the page's class and would otherwise stay at 200 ms for the tests
        // that follow.
        TPage::setListingTimeLimit(TFolderLister::DEFAULT_TIME_LIMIT);
    }

    void theTickedFoldersBesideTheQuendoFolderBecomeSources() {
        TDemoMachine machine;
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        auto* diskNode = nodeOf(driver, machine.disk);
        QVERIFY(expand(diskNode));
        // Loads the sub-folders of "Archiv", so that they have ticks of their own and appear as
        // sources of their own below.
        QVERIFY(expand(nodeOf(driver, machine.disk + "Archiv")));
        click(diskNode);                                // above the Quendo folder
        click(nodeOf(driver, machine.disk + "Fotos"));  // unticked again
        click(nodeOf(driver, machine.share));
        driver.window().getCurrentFrame()->beforeNext();
        const auto userInfo = driver.window().getInfoContainer()->getUserInfo();
        const auto dirs = userInfo->getKuvoOnlineDirs();
        // Compared as sets because the order is of no interest here. The drive itself is not a
        // source, since the Quendo folder in it has its own rules and "Fotos" is unticked; the
        // hidden ".versteckt" counts like any ticked folder.
        QCOMPARE(std::set<std::string>(dirs.begin(), dirs.end()),
                 (std::set<std::string>{machine.share, native(machine.disk + "Archiv/"),
                                        native(machine.disk + "Archiv/2023/"),
                                        native(machine.disk + "Archiv/.versteckt/"),
                                        machine.installation}));
        // The set would swallow a folder handed over twice; the plain count does not.
        QCOMPARE(dirs.size(), std::size_t{5});
    }

    void withNothingTickedTheOtherSourcesAreZero() {
        TDemoMachine machine;
        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        // Goes on without a single click in the tree, so the locked Quendo folder is the only
        // source.
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameErgebnis"));
        QCOMPARE(driver.window().getInfoContainer()->getUserInfo()->getKuvoOnlineDirs(),
                 std::vector<std::string>{machine.installation});
        QVERIFY(driver.find<QLabel>("lbOtherSource")->isVisible());
        QCOMPARE(driver.find<QLabel>("lbOtherSourceOrgSize")->text(), QString("0 KB"));
        QCOMPARE(driver.find<QLabel>("lbOtherSourceTotalSize")->text(), QString("0 KB"));
        // The sizes stay on the page as zeros, while the list of sources, which would be empty, is
        // left out.
        QVERIFY(!driver.find<QLabel>("lbOtherSourceList")->isVisible());
    }

    // Runs the command line tool and the wizard on the same folders and compares the two, so no
    // size has to be written into the test.
    void aWholeRunWithTwoFurtherSources() {
        TDemoMachine machine;
        const std::string archiv = native(machine.disk + "Archiv/");
        QProcess cli;
        // Quiet, so that standard output holds nothing but the JSON that is parsed below. The
        // installation comes first, the further sources after it.
        cli.start(KUVO_CLI_PATH,
                  {"--json", "--quiet", QString::fromStdString(machine.installation),
                   QString::fromStdString(archiv), QString::fromStdString(machine.share)});
        QVERIFY(cli.waitForFinished(60000));
        // Checked before parsing, so that a failed run shows as such and not as broken JSON.
        QCOMPARE(cli.exitCode(), 0);
        const auto json = nlohmann::json::parse(cli.readAllStandardOutput().toStdString());

        TWizardDriver driver;
        QVERIFY(goToTree(driver, machine.installation));
        QVERIFY(expand(nodeOf(driver, machine.disk)));
        // "Archiv" is ticked without having been opened, so it is handed over as one source with
        // everything in it, just as the command line names it.
        click(nodeOf(driver, archiv));
        click(nodeOf(driver, machine.share));
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameErgebnis"));

        using Quendo::KuvoOnlineCheck::Common::TSizeDisplayHelper;
        // Formats the tool's byte counts with the wizard's own helper, so both sides round alike.
        // The unit text is passed on as it is; the Quendo size takes two blanks where the others
        // take "KB".
        const auto size = [&json](const char* group, const char* field, const char* unit) {
            return QString::fromStdString(TSizeDisplayHelper::getBeautifiedSizeString(
                json[group][field].get<std::uint64_t>(), 0, unit));
        };
        const auto text = [&driver](const char* name) {
            return driver.find<QLabel>(QString::fromLatin1(name))->text();
        };
        QVERIFY(driver.find<QLabel>("lbOtherSource")->isVisible());
        QCOMPARE(text("lbOtherSourceOrgSize"), size("additional", "originalBytes", "KB"));
        QCOMPARE(text("lbOtherSourceTotalSize"), size("additional", "compressedBytes", "KB"));
        QCOMPARE(text("lbQuendoOrgSize"), size("quendo", "originalBytes", "  "));
        QCOMPARE(text("lbKuvoOnlinePackage"),
                 QString::fromStdString(json["recommendedPackage"].get<std::string>()));
        // The tooltip names the further sources only, one per line, without the Quendo folder.
        QCOMPARE(driver.find<QLabel>("lbOtherSourceList")->toolTip(),
                 QString::fromStdString(archiv + "\n" + machine.share));
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file is included after it
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TFolderTreeTest)
#include "FolderTreeTest.moc"
