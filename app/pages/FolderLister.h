#pragma once
// Lists folders for the folder tree off the GUI thread, so that a slow or hanging
// network share never freezes the window.
//
// Each request runs on a thread of its own. Its answer comes back on the GUI thread:
// the sub-folders, or FAILED when the listing raised. When no answer has come within
// the time limit, TIMED_OUT is delivered first; the real answer may still follow
// later. A request whose lister is gone delivers nothing; a thread stuck in the
// system is left to it and ends with the program.
//
// The lister is used on the GUI thread; it lists the wizard's file system
// (SystemAccess.h).

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister {

enum class eListing { LISTED, FAILED, TIMED_OUT };

// The folder's name as the tree shows it (its last component).
QString folderName(const std::string& folder);

// A sub-folder found: its full path, its name as the tree shows it and whether it
// carries the hidden attribute.
struct TListedFolder {
    std::string folder;
    QString name;
    bool hidden = false;
};

// folders: the sub-folders found (for LISTED).
using TAnswer = std::function<void(eListing outcome, std::vector<TListedFolder> folders)>;

class TFolderLister final : public QObject {
    Q_OBJECT
public:
    // The time a listing may take before TIMED_OUT, in milliseconds.
    static constexpr int DEFAULT_TIME_LIMIT = 3000;

    TFolderLister(QObject* parent, int timeLimitMs = DEFAULT_TIME_LIMIT);
    ~TFolderLister() override;

    // The sub-folders of folder (depth 0, links not followed), in name order with
    // letter case ignored; they are named and sorted on the listing's thread.
    void listFolders(const std::string& folder, TAnswer answer);
    // Whether the files of folder can be listed (a drive's probe); folders stays empty.
    void probeFiles(const std::string& folder, TAnswer answer);

private:
    struct TChannel;
    void start(const std::string& folder, bool folders, TAnswer answer);

    const int FTimeLimitMs;
    const std::shared_ptr<TChannel> FChannel;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister
