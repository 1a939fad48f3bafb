#pragma once
// The folder tree: the user ticks further folders and drives to back up. Under
// "Dieser PC" it shows the user's six known folders, the drives, and the chain of
// folders down to the Quendo folder, whose ticks (and those below it) show the
// filter rules' decision and cannot be changed. Sub-folders are read one level at a
// time when a node opens, off the GUI thread; a drive or folder that cannot be read
// in time shows the "unreadable" picture. Hidden folders show only with
// "Versteckte Dateien anzeigen". "Berechnung starten" takes the ticked folders that
// lie neither inside nor above the Quendo folder as the further sources.
//
// Ticking a folder ticks its loaded sub-folders (those inside the Quendo folder
// keep their state); a folder whose sub-folders differ shows the partly ticked
// state.
//
// GUI thread only.

#include <QIcon>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/FrameBase.h"
#include "app/pages/FolderLister.h"
#include "framework/environment/SysInfoInterfaces.h"
#include "framework/lang/ManagedDictionary.h"
#include "platform/SystemFolders.h"
#include "ui_FrameWeitereOrdnerAuswahl.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;
using Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo;
using Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable;

// Node pictures.
enum eFolderImage {
    IMAGE_THIS_PC = 0,
    IMAGE_FOLDER = 1,
    IMAGE_LOCAL_DRIVE = 2,
    IMAGE_NETWORK_DRIVE = 3,
    IMAGE_UNREADABLE = 4,
    IMAGE_QUENDO_FOLDER = 5,
    IMAGE_PICTURES = 6,  // then desktop, documents, downloads, music, videos
};

class TFrameWeitereOrdnerAuswahl final
    : public Base::TDesignedFrame<Ui::FrameWeitereOrdnerAuswahl> {
    Q_OBJECT
public:
    TFrameWeitereOrdnerAuswahl(std::shared_ptr<IModel> model,
                               std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger);
    ~TFrameWeitereOrdnerAuswahl() override;

    // Builds the tree.
    void init() override;
    // Stores the ticked further sources.
    void beforeNext() override;

    // The drive table the tree offers; the system's by default, an empty function
    // restores it. Tests also set the time a listing may take (milliseconds).
    using TDriveSource = std::function<std::shared_ptr<TResourceTable>(const TLoggerRef&)>;
    static void setDriveSource(TDriveSource source);
    static void setListingTimeLimit(int milliseconds);
    // The path of a known folder of the user; the system's by default (raising when
    // the system cannot tell), an empty function restores it.
    using TKnownFolderSource = std::function<std::string(Quendo::Platform::eKnownFolder)>;
    static void setKnownFolderSource(TKnownFolderSource source);

    // The node's folder (the hidden column); empty for "Dieser PC".
    static std::string folderOf(const QTreeWidgetItem& node);
    // The node's picture index.
    static int imageOf(const QTreeWidgetItem& node);

private:
    // A listing's sub-folders on their way into the tree, in name order.
    struct TPendingEntry {
        std::string folder;         // a new sub-folder
        QString name;               // and its name
        bool hidden;                // and whether it carries the hidden attribute
        QTreeWidgetItem* existing;  // or a child the node had
    };
    struct TPendingInsertion {
        quint64 nodeId = 0;
        bool checked = false;
        // The Quendo folder may lie among or below the sub-folders.
        bool nearQuendoFolder = false;
        std::vector<TPendingEntry> entries;
        std::size_t next = 0;
    };

    // A new node, not yet in the tree. Inside the Quendo folder the rules decide its
    // tick; a caller that knows the folder lies elsewhere says so with
    // nearQuendoFolder false.
    QTreeWidgetItem* makeNode(const QString& text, bool checked, int image,
                              const std::string& folder, bool nearQuendoFolder = true);
    QTreeWidgetItem* nodeById(quint64 id) const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, bool checked, int image,
                             const std::string& folder, bool hidden = false);
    void buildTree();
    void addDrive(QTreeWidgetItem* root, const std::string& key, const IResourceInfo& drive);
    void addQuendoChain(QTreeWidgetItem* driveNode, const std::string& driveRoot);
    void setImage(QTreeWidgetItem* node, int image);
    // The picture of a folder that can be read: its drive's, the Quendo folder's, or
    // a plain folder's.
    int readableImage(const std::string& folder) const;
    void setHasChildren(QTreeWidgetItem* node, bool hasChildren);
    // The node's folder carries the hidden attribute and is no mapped network drive.
    bool isHidden(const QTreeWidgetItem& node) const;
    bool isLocked(const QTreeWidgetItem& node) const;

    void _OnExpanding(QTreeWidgetItem* node);
    void addSubFolders(QTreeWidgetItem* node, std::vector<FolderLister::TListedFolder> folders);
    void insertBatch(const std::shared_ptr<TPendingInsertion>& insertion);
    // The node's listing has ended (its sub-folders are in).
    void listingDone(QTreeWidgetItem* node);
    // Selects the Quendo folder and scrolls to it once its ancestors are listed.
    void revealQuendoNode();
    void _OnCheckedChanging(QTreeWidgetItem* node);
    void ckbVersteckteDateienClick();
    // Puts state on node and its loaded descendants (locked ones keep theirs), then
    // brings the ancestors' states in line.
    void propagateCheck(QTreeWidgetItem* node, Qt::CheckState state);
    void updateAncestors(QTreeWidgetItem* node);
    void setCheckQuietly(QTreeWidgetItem* node, Qt::CheckState state);

    std::shared_ptr<Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary<
        std::string, std::shared_ptr<IResourceInfo>>>
        FMappedNetworkDrives;
    QTreeWidgetItem* FQuendoNode = nullptr;
    std::vector<QTreeWidgetItem*> FAllNodes;
    bool FDoCheckedChangingCheck = false;
    bool FRevealQuendoNode = false;
    quint64 FLastNodeId = 0;
    std::unordered_map<quint64, QTreeWidgetItem*> FNodesById;
    std::unordered_map<quint64, std::shared_ptr<TPendingInsertion>> FPendingInsertions;
    // Where the system mounts its own state: never offered (Volumes.h).
    std::set<std::string> FSystemMountPoints;
    std::vector<QIcon> DirFolderImages;
    FolderLister::TFolderLister* const FLister;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl
