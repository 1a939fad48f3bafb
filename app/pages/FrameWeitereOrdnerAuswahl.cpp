/*
 * Builds a tree of known folders and drives and turns its ticks into the list of further folders
 * to calculate. buildTree creates the upper nodes and the way to the Quendo folder; deeper folders
 * are listed when a node is opened, and the answers are merged in by addSubFolders and
 * insertBatch. Answers find their node by id, since the tree may have been rebuilt meanwhile.
 * Ticks are written through setCheckQuietly, so that _OnCheckedChanging can recognise the user's
 * clicks. beforeNext reads the ticks from FAllNodes.
 */
#include "app/pages/FrameWeitereOrdnerAuswahl.h"

#include <QCollator>
#include <QTimer>
#include <algorithm>
#include <set>
#include <unordered_set>

#include "app/ExceptionHandlerBase.h"
#include "app/Pictures.h"
#include "app/SystemAccess.h"
#include "app/pages/FolderLister.h"
#include "app/pages/FolderTreeRules.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/environment/KnownFolders.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Volumes.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl {

namespace {

using FolderLister::eListing;
using Quendo::System::Application::ExceptionHandlerBase::guarded;
using namespace FolderTreeRules;

constexpr int COLUMN_TEXT = 0;
constexpr int COLUMN_FOLDER = 1;
// The folder as the system's bytes (a name need not be valid UTF-8).
constexpr int ROLE_FOLDER = Qt::UserRole;
// The number of the picture, kept beside the icon because the icon cannot be asked for it.
constexpr int ROLE_IMAGE = Qt::UserRole + 1;
// The check state the page last gave the node, to tell the user's clicks apart.
constexpr int ROLE_KNOWN_STATE = Qt::UserRole + 2;
// The node's identity, by which answers find it; it dies with the tree.
constexpr int ROLE_NODE_ID = Qt::UserRole + 3;
// A listing of the node is under way or its sub-folders are being inserted.
constexpr int ROLE_LISTING = Qt::UserRole + 4;
// The folder carries the hidden attribute.
constexpr int ROLE_HIDDEN = Qt::UserRole + 5;
// Sub-folders inserted per turn of the event loop.
constexpr std::size_t INSERT_BATCH = 5000;

// The position is the number by which setImage picks the picture, so the order must match the
// IMAGE_ constants.
const char* const IMAGE_FILES[] = {
    "tree-0-this-pc",    "tree-1-folder",        "tree-2-local-drive", "tree-3-network-drive",
    "tree-4-unreadable", "tree-5-quendo-folder", "tree-6-pictures",    "tree-7-desktop",
    "tree-8-documents",  "tree-9-downloads",     "tree-10-music",      "tree-11-videos"};

struct TKnownFolder {
    Quendo::Platform::eKnownFolder folder;
    const char* text;
};
// The order follows the pictures from IMAGE_PICTURES on, because buildTree counts the picture
// number along with this list.
const TKnownFolder KNOWN_FOLDERS[] = {{Quendo::Platform::eKnownFolder::PICTURES, "Bilder"},
                                      {Quendo::Platform::eKnownFolder::DESKTOP, "Desktop"},
                                      {Quendo::Platform::eKnownFolder::DOCUMENTS, "Dokumente"},
                                      {Quendo::Platform::eKnownFolder::DOWNLOADS, "Downloads"},
                                      {Quendo::Platform::eKnownFolder::MUSIC, "Musik"},
                                      {Quendo::Platform::eKnownFolder::VIDEOS, "Videos"}};

std::shared_ptr<TResourceTable> systemDrives(const TLoggerRef& logger) {
    return Quendo::Common::Utils::SysInfo::HardwareInfo::THardwareInfo(logger).getAllResources();
}

TFrameWeitereOrdnerAuswahl::TDriveSource& driveSource() {
    static TFrameWeitereOrdnerAuswahl::TDriveSource instance = systemDrives;
    return instance;
}

std::string systemKnownFolder(Quendo::Platform::eKnownFolder folder) {
    return Quendo::System::IO::KnownFolders::getKnownFolderPath(folder);
}

TFrameWeitereOrdnerAuswahl::TKnownFolderSource& knownFolderSource() {
    static TFrameWeitereOrdnerAuswahl::TKnownFolderSource instance = systemKnownFolder;
    return instance;
}

// Read when a page is constructed, so a change reaches only pages made after it.
int& listingTimeLimit() {
    static int instance = FolderLister::TFolderLister::DEFAULT_TIME_LIMIT;
    return instance;
}

}  // namespace

void TFrameWeitereOrdnerAuswahl::setDriveSource(TDriveSource source) {
    driveSource() = source ? std::move(source) : TDriveSource(systemDrives);
}

void TFrameWeitereOrdnerAuswahl::setKnownFolderSource(TKnownFolderSource source) {
    knownFolderSource() = source ? std::move(source) : TKnownFolderSource(systemKnownFolder);
}

void TFrameWeitereOrdnerAuswahl::setListingTimeLimit(int milliseconds) {
    listingTimeLimit() = milliseconds;
}

// Reads the stored bytes and not the column's text, which cannot carry a name that is not valid
// UTF-8. The root "Dieser PC" yields an empty string.
std::string TFrameWeitereOrdnerAuswahl::folderOf(const QTreeWidgetItem& node) {
    return node.data(COLUMN_FOLDER, ROLE_FOLDER).toByteArray().toStdString();
}

int TFrameWeitereOrdnerAuswahl::imageOf(const QTreeWidgetItem& node) {
    return node.data(COLUMN_TEXT, ROLE_IMAGE).toInt();
}

TFrameWeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl(
    std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)),
      FLister(new FolderLister::TFolderLister(this, listingTimeLimit())) {
    for (const char* file : IMAGE_FILES) {
        DirFolderImages.emplace_back(Pictures::render(QString::fromLatin1(file), QSize(16, 16)));
    }
    auto* tree = FUi.DirBrowserTreeView;
    tree->setColumnHidden(COLUMN_FOLDER, true);
    tree->setIconSize(QSize(16, 16));
    // The node is known only when the signal arrives, so the guarded call is made and run on the
    // spot.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        guarded(this, [this, node] { _OnExpanding(node); })();
    });
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int column) {
        // itemChanged also comes for icons and roles in this column; _OnCheckedChanging ignores
        // those by comparing the check state.
        if (column == COLUMN_TEXT) guarded(this, [this, node] { _OnCheckedChanging(node); })();
    });
    connect(FUi.ckbVersteckteDateien, &QCheckBox::clicked, this,
            guarded(this, [this] { ckbVersteckteDateienClick(); }));
}

TFrameWeitereOrdnerAuswahl::~TFrameWeitereOrdnerAuswahl() = default;

void TFrameWeitereOrdnerAuswahl::init() {
    FModel->resetDefault();
    FModel->setButtonWeiterAction(Common::eButtonAction::Berechnen);
    FModel->setButtonWeiterZulaessig(true);
    FModel->setButtonZurueckAction(Common::eButtonAction::Zurueck);
    FModel->setButtonZurueckZulaessig(true);
    FModel->setNaechstesFrame(Common::eNextFrame::Berechnung);
    // Drops the selection of an earlier visit. beforeNext stores only a non-empty list, so without
    // this line the old one would survive when nothing is ticked.
    FInfoContainer->getUserInfo()->setKuvoOnlineDirs({});

    FDoCheckedChangingCheck = false;
    {
        // With the tree's signals blocked, building neither starts listings nor passes for clicks
        // by the user.
        const QSignalBlocker quiet(FUi.DirBrowserTreeView);
        buildTree();
    }
    FDoCheckedChangingCheck = true;
    // Opening the ancestors lists them; the Quendo folder is shown once they are.
    FRevealQuendoNode = FQuendoNode != nullptr;
    if (FQuendoNode != nullptr) {
        for (QTreeWidgetItem* node = FQuendoNode->parent(); node != nullptr;
             node = node->parent()) {
            // Signals are on again, so opening an ancestor reaches _OnExpanding and starts its
            // listing. The root is open already and has no folder to list.
            node->setExpanded(true);
        }
    }
    // Covers the case that no listing is under way; otherwise listingDone tries again.
    revealQuendoNode();
}

// Selects and centres the Quendo folder once no ancestor is being listed, since siblings inserted
// later would push it out of place. Clearing the flag makes this happen once, so listings the user
// starts afterwards do not pull the view back.
void TFrameWeitereOrdnerAuswahl::revealQuendoNode() {
    if (!FRevealQuendoNode) return;
    for (QTreeWidgetItem* node = FQuendoNode->parent(); node != nullptr; node = node->parent()) {
        if (node->data(COLUMN_TEXT, ROLE_LISTING).toBool()) return;
    }
    FRevealQuendoNode = false;
    FUi.DirBrowserTreeView->setCurrentItem(FQuendoNode);
    FUi.DirBrowserTreeView->scrollToItem(FQuendoNode, QAbstractItemView::PositionAtCenter);
}

// A drive's root counts as visible even when it carries the hidden attribute. The attribute is
// tested first because the root node is added before buildTree sets up FMappedNetworkDrives.
bool TFrameWeitereOrdnerAuswahl::isHidden(const QTreeWidgetItem& node) const {
    if (!node.data(COLUMN_TEXT, ROLE_HIDDEN).toBool()) return false;
    return !FMappedNetworkDrives->contains(Quendo::Platform::withTrailingDelimiter(folderOf(node)));
}

// Tells whether the filter rules, and not the user, decide the node's tick. The root has no folder
// and is never locked.
bool TFrameWeitereOrdnerAuswahl::isLocked(const QTreeWidgetItem& node) const {
    const std::string folder = folderOf(node);
    return !folder.empty() &&
           isInsideQuendoFolder(folder, FInfoContainer->getUserInfo()->getQuendoDir());
}

// The image must be a valid index into DirFolderImages, 0 to 11, as it is not checked here.
void TFrameWeitereOrdnerAuswahl::setImage(QTreeWidgetItem* node, int image) {
    node->setData(COLUMN_TEXT, ROLE_IMAGE, image);
    node->setIcon(COLUMN_TEXT, DirFolderImages[static_cast<std::size_t>(image)]);
}

// The expander is set by hand because a folder's children are unknown until it is opened; by
// default Qt would show none for a node without children.
void TFrameWeitereOrdnerAuswahl::setHasChildren(QTreeWidgetItem* node, bool hasChildren) {
    node->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicator);
}

// Stores the state together with the copy in ROLE_KNOWN_STATE. Setting a tick any other way would
// leave the two different, and the next itemChanged would be taken for a click. The blocker
// silences the widget's own signals only, so the view still repaints.
void TFrameWeitereOrdnerAuswahl::setCheckQuietly(QTreeWidgetItem* node, Qt::CheckState state) {
    const QSignalBlocker quiet(FUi.DirBrowserTreeView);
    node->setCheckState(COLUMN_TEXT, state);
    node->setData(COLUMN_TEXT, ROLE_KNOWN_STATE, static_cast<int>(state));
}

// Creates a node outside the tree and registers it in FNodesById and FAllNodes; the caller must
// insert it. Inside the Quendo folder the given tick is overruled by the filter: ticked unless
// excluded, and ticked when there is no filter. Passing nearQuendoFolder as false saves the path
// comparison where it cannot apply.
QTreeWidgetItem* TFrameWeitereOrdnerAuswahl::makeNode(const QString& text, bool checked, int image,
                                                      const std::string& folder,
                                                      bool nearQuendoFolder) {
    auto* node = new QTreeWidgetItem();
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    node->setText(COLUMN_TEXT, text);
    node->setText(COLUMN_FOLDER, QString::fromStdString(folder));
    node->setData(COLUMN_FOLDER, ROLE_FOLDER, QByteArray::fromStdString(folder));
    // The counter is not reset when the tree is rebuilt, so a late answer for an old node cannot
    // hit a new one.
    node->setData(COLUMN_TEXT, ROLE_NODE_ID, ++FLastNodeId);
    FNodesById.emplace(FLastNodeId, node);
    setImage(node, image);
    const auto userInfo = FInfoContainer->getUserInfo();
    if (nearQuendoFolder && !folder.empty() &&
        isInsideQuendoFolder(folder, userInfo->getQuendoDir())) {
        const auto filter = userInfo->getKuvoOnlineFilter();
        checked =
            !filter || !filter->isExcludedFolder(Quendo::Platform::withTrailingDelimiter(folder));
    }
    setCheckQuietly(node, checked ? Qt::Checked : Qt::Unchecked);
    FAllNodes.push_back(node);
    return node;
}

QTreeWidgetItem* TFrameWeitereOrdnerAuswahl::addNode(QTreeWidgetItem* parent, const QString& text,
                                                     bool checked, int image,
                                                     const std::string& folder, bool hidden) {
    QTreeWidgetItem* node = makeNode(text, checked, image, folder);
    node->setData(COLUMN_TEXT, ROLE_HIDDEN, hidden);
    if (parent != nullptr) {
        parent->addChild(node);
    } else {
        FUi.DirBrowserTreeView->addTopLevelItem(node);
    }
    // setHidden has no effect on an item outside a tree, so it must follow the insertion.
    if (isHidden(*node)) node->setHidden(!FUi.ckbVersteckteDateien->isChecked());
    return node;
}

// Null means that the node went away with an earlier tree, and the caller drops its answer.
QTreeWidgetItem* TFrameWeitereOrdnerAuswahl::nodeById(quint64 id) const {
    const auto found = FNodesById.find(id);
    return found != FNodesById.end() ? found->second : nullptr;
}

// Replaces the whole tree. clear() deletes the nodes, so the pointers and ids kept beside it must
// be emptied too before anything new is added. The drives must be collected before nodes with
// folders are made, because pictures and hiding depend on them.
void TFrameWeitereOrdnerAuswahl::buildTree() {
    FUi.DirBrowserTreeView->clear();
    FQuendoNode = nullptr;
    FAllNodes.clear();
    // Answers still under way belong to nodes that are gone now.
    FNodesById.clear();
    FPendingInsertions.clear();
    FSystemMountPoints.clear();
    std::vector<std::string> systemMounts;
    std::uint32_t error = 0;
    // If the system cannot list them the set stays empty, and addSubFolders leaves nothing out.
    if (SystemAccess::volumes().listSystemMountPoints(systemMounts, error)) {
        FSystemMountPoints.insert(systemMounts.begin(), systemMounts.end());
    }
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("Dieser PC"), false, IMAGE_THIS_PC, {});
    setHasChildren(root, true);

    FMappedNetworkDrives =
        std::make_shared<Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, std::shared_ptr<IResourceInfo>>>();
    if (const auto drives = driveSource()(FLogger)) {
        for (const std::string& key : drives->keysToArray()) {
            const auto& drive = drives->get(key);
            // The map is not limited to network drives: readableImage tells local and remote ones
            // apart by their type.
            if (drive && isOfferedDrive(key, *drive)) FMappedNetworkDrives->add(key, drive);
        }
    }

    int image = IMAGE_PICTURES;
    for (const auto& known : KNOWN_FOLDERS) {
        // Raises when the system cannot tell; the program's exception display says so.
        const std::string path = knownFolderSource()(known.folder);
        // A server's administrator often has none of them; a missing one is not offered.
        if (SystemAccess::fileSystem().pathKind(path) == Quendo::Platform::ePathKind::FOLDER) {
            addNode(root, QString::fromUtf8(known.text), false, image, path);
        }
        // Counts on for a missing folder too. Without a desktop folder, "Dokumente" still gets
        // IMAGE_PICTURES + 2.
        ++image;
    }

    std::vector<std::string> keys = FMappedNetworkDrives->keysToArray();
    std::sort(keys.begin(), keys.end());
    const std::string quendoDrive = driveOf(FInfoContainer->getUserInfo()->getQuendoDir(), keys);
    for (const std::string& key : keys) {
        addDrive(root, key, *FMappedNetworkDrives->get(key));
        // addDrive has just appended the drive's node as the last entry of FAllNodes, so nothing
        // may be added between the two calls.
        if (key == quendoDrive) addQuendoChain(FAllNodes.back(), key);
    }
    root->setExpanded(true);
    // Starting from the leaves settles the ancestors' ticks. A folder holding nothing but the
    // ticked Quendo folder shows as ticked for now, and becomes partly ticked when its listing
    // adds unticked siblings.
    for (QTreeWidgetItem* node : FAllNodes) {
        if (node->childCount() == 0 && node->parent() != nullptr) updateAncestors(node);
    }
}

// The drive test comes first, so a drive that is itself the Quendo folder keeps its drive picture.
// Paths are normalised for the second test, so different spellings of the Quendo folder match.
int TFrameWeitereOrdnerAuswahl::readableImage(const std::string& folder) const {
    if (FMappedNetworkDrives->contains(folder)) {
        return FMappedNetworkDrives->get(folder)->getDriveType() == Quendo::Platform::DRIVE_REMOTE
                   ? IMAGE_NETWORK_DRIVE
                   : IMAGE_LOCAL_DRIVE;
    }
    return normalisedPath(folder) == normalisedPath(FInfoContainer->getUserInfo()->getQuendoDir())
               ? IMAGE_QUENDO_FOLDER
               : IMAGE_FOLDER;
}

void TFrameWeitereOrdnerAuswahl::addDrive(QTreeWidgetItem* root, const std::string& key,
                                          const IResourceInfo& drive) {
    QTreeWidgetItem* node = addNode(root, QString::fromStdString(driveDisplayText(key, drive)),
                                    false, readableImage(key), key);
    setHasChildren(node, true);
    const quint64 id = node->data(COLUMN_TEXT, ROLE_NODE_ID).toULongLong();
    // The drive is shown as readable at once and corrected when the answer comes, so a slow drive
    // does not hold up the page. Capturing the id instead of the pointer keeps the answer harmless
    // after a rebuild.
    FLister->probeFiles(
        key, [this, id](eListing outcome, std::vector<FolderLister::TListedFolder>) {
            QTreeWidgetItem* probed = nodeById(id);
            if (probed == nullptr) return;
            const bool readable = outcome == eListing::LISTED;
            setImage(probed, readable ? readableImage(folderOf(*probed)) : IMAGE_UNREADABLE);
            // An unreadable drive keeps its expander if it has children, so the way to the Quendo
            // folder stays reachable.
            setHasChildren(probed, readable || probed->childCount() > 0);
        });
}

void TFrameWeitereOrdnerAuswahl::addQuendoChain(QTreeWidgetItem* driveNode,
                                                const std::string& driveRoot) {
    const std::string quendoDir = FInfoContainer->getUserInfo()->getQuendoDir();
    QTreeWidgetItem* last = driveNode;
    for (const std::string& folder : chainToQuendoFolder(driveRoot, quendoDir)) {
        // A step that is no folder is passed over, and the next existing one hangs below the last
        // node added.
        if (SystemAccess::fileSystem().pathKind(folder) != Quendo::Platform::ePathKind::FOLDER)
            continue;
        last = addNode(last, FolderLister::folderName(folder), false, readableImage(folder), folder,
                       hasHiddenAttribute(folder, SystemAccess::fileSystem()));
        setHasChildren(last, true);
    }
    // The chain may have ended early. Only a last node that really is the Quendo folder is
    // remembered, otherwise nothing is selected later.
    if (last != driveNode && normalisedPath(folderOf(*last)) == normalisedPath(quendoDir)) {
        FQuendoNode = last;
    }
}

// Asks for the sub-folders of an opened node without waiting for them. Opening a node again lists
// it again, and addSubFolders then adds only folders that are not there yet.
void TFrameWeitereOrdnerAuswahl::_OnExpanding(QTreeWidgetItem* node) {
    const std::string folder = folderOf(*node);
    // One listing per node at a time: a second one would add what the first adds.
    if (folder.empty() || node->data(COLUMN_TEXT, ROLE_LISTING).toBool()) return;
    node->setData(COLUMN_TEXT, ROLE_LISTING, true);
    const quint64 id = node->data(COLUMN_TEXT, ROLE_NODE_ID).toULongLong();
    FLister->listFolders(
        folder, [this, id](eListing outcome, std::vector<FolderLister::TListedFolder> folders) {
            QTreeWidgetItem* listed = nodeById(id);
            if (listed == nullptr) return;
            if (outcome == eListing::LISTED) {
                // A late answer after the time limit: the folder is readable after
                // all.
                if (imageOf(*listed) == IMAGE_UNREADABLE)
                    setImage(listed, readableImage(folderOf(*listed)));
                addSubFolders(listed, std::move(folders));
                return;
            }
            setImage(listed, IMAGE_UNREADABLE);
            // A failure ends the listing. After the time limit the mark stays, because the answer
            // may still come and must not meet a second listing.
            if (outcome == eListing::FAILED) listed->setData(COLUMN_TEXT, ROLE_LISTING, false);
            listingDone(listed);
        });
}

// Closes a node without children and takes its expander away. The mark ROLE_LISTING must be
// settled before the call, as revealQuendoNode reads it.
void TFrameWeitereOrdnerAuswahl::listingDone(QTreeWidgetItem* node) {
    const bool hasChildren = node->childCount() > 0;
    setHasChildren(node, hasChildren);
    if (!hasChildren) node->setExpanded(false);
    revealQuendoNode();
}

// Merges a listing with the children already there into one sorted list, which insertBatch then
// puts into the tree. Existing nodes are reused and not made anew, so their own children and ticks
// survive.
void TFrameWeitereOrdnerAuswahl::addSubFolders(QTreeWidgetItem* node,
                                               std::vector<FolderLister::TListedFolder> folders) {
    auto insertion = std::make_shared<TPendingInsertion>();
    insertion->nodeId = node->data(COLUMN_TEXT, ROLE_NODE_ID).toULongLong();
    const bool above =
        isAboveQuendoFolder(folderOf(*node), FInfoContainer->getUserInfo()->getQuendoDir());
    insertion->nearQuendoFolder = above || isLocked(*node);
    // Sub-folders of a folder the user ticked come ticked; a folder above the Quendo
    // folder owes its tick to the rules inside it, not to the user.
    insertion->checked =
        node->checkState(COLUMN_TEXT) == Qt::Checked && !insertion->nearQuendoFolder;
    // The listing comes in name order; the children there are (the way to the Quendo
    // folder) join it at their places.
    std::unordered_set<std::string> present;
    // Detaches the children without deleting them; insertBatch puts them back through their
    // entries.
    const QList<QTreeWidgetItem*> existing = node->takeChildren();
    for (QTreeWidgetItem* child : existing) present.insert(normalisedPath(folderOf(*child)));
    insertion->entries.reserve(folders.size() + existing.size());
    for (auto& [folder, name, hidden] : folders) {
        // Folders that are mount points of the system are not offered.
        if (FSystemMountPoints.contains(Quendo::Platform::withTrailingDelimiter(folder))) continue;
        // A folder that has a node already is left out here, since that node is merged in below.
        // Testing for an empty set first saves normalising each path in the usual case.
        if (!present.empty() && present.contains(normalisedPath(folder))) continue;
        insertion->entries.push_back({std::move(folder), std::move(name), hidden, nullptr});
    }
    const QCollator collator;
    for (QTreeWidgetItem* child : existing) {
        const QString name = child->text(COLUMN_TEXT).toCaseFolded();
        // Finds the place by binary search, which needs entries in the collator's order; inserting
        // at the place found keeps that order for the next child. With bin, home and var listed
        // and srv existing, srv goes before var.
        const auto place = std::upper_bound(
            insertion->entries.begin(), insertion->entries.end(), name,
            [&collator](const QString& own, const TPendingEntry& entry) {
                const QString other =
                    entry.existing != nullptr ? entry.existing->text(COLUMN_TEXT) : entry.name;
                return collator.compare(own, other.toCaseFolded()) < 0;
            });
        insertion->entries.insert(place, {{}, {}, false, child});
    }
    // Replaces an older insertion for the same node; insertBatch compares the pointers and lets
    // the older one end.
    FPendingInsertions[insertion->nodeId] = insertion;
    insertBatch(insertion);
}

// Inserts the next part of the list and queues itself until all entries are in. With 12000 entries
// it inserts 5000, 5000 and 2000, returning to the event loop twice. The position is kept in the
// shared insertion object, which the queued call keeps alive.
void TFrameWeitereOrdnerAuswahl::insertBatch(const std::shared_ptr<TPendingInsertion>& insertion) {
    QTreeWidgetItem* node = nodeById(insertion->nodeId);
    // Between two batches the tree may have been rebuilt or a newer insertion may have taken over.
    if (node == nullptr || FPendingInsertions[insertion->nodeId] != insertion) return;
    const bool lockRule = FDoCheckedChangingCheck;
    FDoCheckedChangingCheck = false;
    QList<QTreeWidgetItem*> batch;
    std::vector<QTreeWidgetItem*> hidden;
    const std::size_t end = std::min(insertion->entries.size(), insertion->next + INSERT_BATCH);
    for (; insertion->next < end; ++insertion->next) {
        TPendingEntry& entry = insertion->entries[insertion->next];
        QTreeWidgetItem* child = entry.existing;
        if (child == nullptr) {
            // Far from the Quendo folder, only a drive mounted here has a picture of
            // its own.
            const int image =
                insertion->nearQuendoFolder || FMappedNetworkDrives->contains(entry.folder)
                    ? readableImage(entry.folder)
                    : IMAGE_FOLDER;
            child = makeNode(entry.name, insertion->checked, image, entry.folder,
                             insertion->nearQuendoFolder);
            // Whether a new folder has sub-folders is not known yet, so it gets an expander until
            // its own listing says otherwise.
            setHasChildren(child, true);
            child->setData(COLUMN_TEXT, ROLE_HIDDEN, entry.hidden);
            if (isHidden(*child)) hidden.push_back(child);
        }
        batch.push_back(child);
    }
    {
        const QSignalBlocker quiet(FUi.DirBrowserTreeView);
        // Adding the batch in one call spares the view an update per node.
        node->addChildren(batch);
    }
    // Hiding waits until the nodes are in the tree and uses the checkbox as it stands now.
    for (QTreeWidgetItem* child : hidden) child->setHidden(!FUi.ckbVersteckteDateien->isChecked());
    FDoCheckedChangingCheck = lockRule;
    if (insertion->next < insertion->entries.size()) {
        // The window answers between batches.
        QTimer::singleShot(0, this, guarded(this, [this, insertion] { insertBatch(insertion); }));
        return;
    }
    FPendingInsertions.erase(insertion->nodeId);
    node->setData(COLUMN_TEXT, ROLE_LISTING, false);
    // updateAncestors begins at the parent of its argument, so passing a child makes it recompute
    // this node as well. Without children the node keeps its tick.
    if (node->childCount() > 0) updateAncestors(node->child(0));
    listingDone(node);
}

// Tells a click from other changes by comparing the tick with the last state the page set. A click
// on a locked node is undone; elsewhere it is passed down and up the tree.
void TFrameWeitereOrdnerAuswahl::_OnCheckedChanging(QTreeWidgetItem* node) {
    const auto known =
        static_cast<Qt::CheckState>(node->data(COLUMN_TEXT, ROLE_KNOWN_STATE).toInt());
    const Qt::CheckState wanted = node->checkState(COLUMN_TEXT);
    if (wanted == known) return;
    if (FDoCheckedChangingCheck && isLocked(*node)) {
        setCheckQuietly(node, known);
        return;
    }
    // Anything but unticked counts as ticked, so a partial state is not passed down to the
    // children.
    propagateCheck(node, wanted == Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
}

// Gives the state to the node and the nodes below it, using a stack instead of recursion, then
// recomputes the ancestors. Folders not listed yet take over the tick when they are inserted.
void TFrameWeitereOrdnerAuswahl::propagateCheck(QTreeWidgetItem* node, Qt::CheckState state) {
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* current = pending.back();
        pending.pop_back();
        // Skipping here also skips what lies below, so the ticks set by the rules in the Quendo
        // folder stay.
        if (current != node && isLocked(*current)) continue;
        setCheckQuietly(current, state);
        for (int i = 0; i < current->childCount(); ++i) pending.push_back(current->child(i));
    }
    updateAncestors(node);
}

// Works from the bottom up, as each parent's state is computed from children that are already
// settled. A locked parent is passed over without ending the walk, because the folders above it
// still need their state.
void TFrameWeitereOrdnerAuswahl::updateAncestors(QTreeWidgetItem* node) {
    for (QTreeWidgetItem* parent = node->parent(); parent != nullptr; parent = parent->parent()) {
        // Inside the Quendo folder every tick is the rules' decision.
        if (isLocked(*parent)) continue;
        bool anyChecked = false;
        bool anyUnchecked = false;
        for (int i = 0; i < parent->childCount(); ++i) {
            const Qt::CheckState state = parent->child(i)->checkState(COLUMN_TEXT);
            anyChecked |= state != Qt::Unchecked;
            anyUnchecked |= state != Qt::Checked;
        }
        // A partly ticked child sets both flags and so makes its parent partly ticked too; one
        // ticked and one unticked child do the same.
        setCheckQuietly(parent, !anyUnchecked ? Qt::Checked
                                : !anyChecked ? Qt::Unchecked
                                              : Qt::PartiallyChecked);
    }
}

void TFrameWeitereOrdnerAuswahl::ckbVersteckteDateienClick() {
    const bool show = FUi.ckbVersteckteDateien->isChecked();
    for (QTreeWidgetItem* node : FAllNodes) {
        if (isHidden(*node)) node->setHidden(!show);
    }
}

// Collects the ticked folders from all nodes, opened or not. A ticked parent does not replace its
// ticked children: with /data and /data/a ticked, both are stored.
void TFrameWeitereOrdnerAuswahl::beforeNext() {
    if (FUi.DirBrowserTreeView->topLevelItemCount() == 0) return;
    const std::string quendoDir = FInfoContainer->getUserInfo()->getQuendoDir();
    std::vector<std::string> dirs;
    for (const QTreeWidgetItem* node : FAllNodes) {
        const std::string folder = folderOf(*node);
        // Partly ticked folders are left out, while their ticked sub-folders have nodes of their
        // own and are found separately.
        if (folder.empty() || node->checkState(COLUMN_TEXT) != Qt::Checked) continue;
        // A folder above the Quendo folder can be ticked merely because its children are, and
        // storing it would take in the Quendo folder as well.
        if (isInsideQuendoFolder(folder, quendoDir) || isAboveQuendoFolder(folder, quendoDir)) {
            continue;
        }
        // The folder keeps its letter case: on this system it names another folder.
        dirs.push_back(Quendo::Platform::withTrailingDelimiter(folder));
    }
    if (!dirs.empty()) FInfoContainer->getUserInfo()->setKuvoOnlineDirs(dirs);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl
