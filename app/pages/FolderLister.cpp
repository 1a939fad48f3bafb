#include "app/pages/FolderLister.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <thread>

#include "app/SystemAccess.h"
#include "framework/io/FilesystemWalker.h"
#include "framework/threading/Mutex.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister {

namespace {

using Quendo::System::IO::FilesystemWalker::TFilesystemWalker;

// One request's answer, given once: by the listing or by the time limit, whichever
// comes first; a listing answering after the limit still gives its answer.
struct TRequest {
    TAnswer answer;
    bool answered = false;  // GUI thread only
};

}  // namespace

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
        std::vector<std::string> found;
        try {
            const auto listed = folders ? TFilesystemWalker::getDirectories(
                                              folder, {}, 0, false, SystemAccess::fileSystem())
                                        : TFilesystemWalker::getFiles(folder, {}, 0, false,
                                                                      SystemAccess::fileSystem());
            outcome = eListing::LISTED;
            if (folders && listed.isPresent()) found = listed.get();
        } catch (...) {
            // The folder cannot be listed; FAILED says so.
        }
        const Quendo::System::Lang::Synchronization::TMutexGuard guard(channel->lock);
        if (channel->receiver == nullptr) return;
        QMetaObject::invokeMethod(
            channel->receiver,
            [request, outcome, found = std::move(found)] {
                request->answered = true;
                request->answer(outcome, found);
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::FolderLister
