#include "app/pages/FolderLister.h"

#include <QCollator>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <future>
#include <iterator>
#include <thread>

#include "app/SystemAccess.h"
#include "app/pages/FolderTreeRules.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/threading/Mutex.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister {

namespace {

using Quendo::System::IO::FilesystemWalker::TFilesystemWalker;

// One request's answer, given once: by the listing or by the time limit, whichever
// comes first; a listing answering after the limit still gives its answer.
struct TRequest {
    TAnswer answer;
    bool answered = false;  // GUI thread only
};

struct TSortEntry {
    QCollatorSortKey key;
    std::size_t index;
    QString name;
};
using TSortKeys = std::vector<TSortEntry>;

// The names and sort keys of folders[begin, end), by names folded to one letter
// case (sort keys ignore the collator's case setting), sorted.
TSortKeys sortKeys(const std::vector<std::string>& folders, std::size_t begin, std::size_t end) {
    const QCollator collator;
    TSortKeys keys;
    keys.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        QString name = folderName(folders[i]);
        keys.push_back({collator.sortKey(name.toCaseFolded()), i, std::move(name)});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.key.compare(b.key) < 0; });
    return keys;
}

// The folders in name order, letter case ignored. A large folder is named and
// sorted in parts on several threads, which cost more than listing it, and the
// parts are merged.
std::vector<TListedFolder> sortedByName(std::vector<std::string> folders) {
    constexpr std::size_t KEYS_PER_THREAD = 10000;
    const std::size_t threads = std::clamp<std::size_t>(
        folders.size() / KEYS_PER_THREAD, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<TSortKeys>> parts;
    for (std::size_t t = 1; t < threads; ++t) {
        parts.push_back(std::async(std::launch::async, sortKeys, std::cref(folders),
                                   folders.size() * t / threads,
                                   folders.size() * (t + 1) / threads));
    }
    TSortKeys keys = sortKeys(folders, 0, folders.size() / threads);
    for (auto& part : parts) {
        TSortKeys more = part.get();
        const auto middle = keys.size();
        std::move(more.begin(), more.end(), std::back_inserter(keys));
        // Earlier parts first among equal names: the order stays stable.
        std::inplace_merge(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(middle),
                           keys.end(),
                           [](const auto& a, const auto& b) { return a.key.compare(b.key) < 0; });
    }
    std::vector<TListedFolder> sorted;
    sorted.reserve(folders.size());
    for (auto& key : keys) sorted.push_back({std::move(folders[key.index]), std::move(key.name)});
    return sorted;
}

}  // namespace

QString folderName(const std::string& folder) {
    std::string_view path = folder;
    while (path.size() > 1 && path.back() == Quendo::Platform::PATH_DELIMITER)
        path.remove_suffix(1);
    return QString::fromStdString(std::string(Quendo::Platform::nameOfPath(path)));
}

// The way back from the listing threads: they post to the lister only while it lives.
struct TFolderLister::TChannel {
    Quendo::System::Lang::Synchronization::TMutex lock;
    QObject* receiver QUENDO_GUARDED_BY(lock) = nullptr;
};

TFolderLister::TFolderLister(QObject* parent, int timeLimitMs)
    : QObject(parent), FTimeLimitMs(timeLimitMs), FChannel(std::make_shared<TChannel>()) {
    const Quendo::System::Lang::Synchronization::TMutexGuard guard(FChannel->lock);
    FChannel->receiver = this;
}

// Waits for a thread that is just posting; later ones find no receiver and drop their answer.
TFolderLister::~TFolderLister() {
    const Quendo::System::Lang::Synchronization::TMutexGuard guard(FChannel->lock);
    FChannel->receiver = nullptr;
}

void TFolderLister::listFolders(const std::string& folder, TAnswer answer) {
    start(folder, true, std::move(answer));
}

void TFolderLister::probeFiles(const std::string& folder, TAnswer answer) {
    start(folder, false, std::move(answer));
}

void TFolderLister::start(const std::string& folder, bool folders, TAnswer answer) {
    auto request = std::make_shared<TRequest>();
    request->answer = std::move(answer);
    QTimer::singleShot(FTimeLimitMs, this, [request] {
        if (request->answered) return;
        request->answered = true;
        request->answer(eListing::TIMED_OUT, {});
    });
    std::thread([channel = FChannel, request, folder, folders] {
        eListing outcome = eListing::FAILED;
        std::vector<TListedFolder> found;
        try {
            const auto listed = folders ? TFilesystemWalker::getDirectories(
                                              folder, {}, 0, false, SystemAccess::fileSystem())
                                        : TFilesystemWalker::getFiles(folder, {}, 0, false,
                                                                      SystemAccess::fileSystem());
            outcome = eListing::LISTED;
            if (folders && listed.isPresent()) {
                found = sortedByName(listed.get());
                for (TListedFolder& sub : found)
                    sub.hidden =
                        FolderTreeRules::hasHiddenAttribute(sub.folder, SystemAccess::fileSystem());
            }
        } catch (...) {
            // The folder cannot be listed; FAILED says so.
        }
        const Quendo::System::Lang::Synchronization::TMutexGuard guard(channel->lock);
        if (channel->receiver == nullptr) return;
        QMetaObject::invokeMethod(
            channel->receiver,
            [request, outcome, found = std::move(found)]() mutable {
                request->answered = true;
                request->answer(outcome, std::move(found));
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister
