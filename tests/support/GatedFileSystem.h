#pragma once
// The system's file system behind a gate: while the gate is shut, opening a listing
// (of every folder, or of one folder only) waits until it opens again. Tests and the
// screenshots hold a calculation or a folder listing at a moment of their choosing.
//
// shut and open may be called from any thread; listings wait on their own threads.

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/FileSystem.h"

namespace Quendo::Testing {

class TGatedFileSystem final : public Platform::IFileSystem {
public:
    // folder: the one folder (with trailing delimiter) whose listing waits; empty for
    // every folder. The gate starts shut when shut is true.
    explicit TGatedFileSystem(std::string folder = {}, bool shut = true)
        : FFolder(std::move(folder)), FShut(shut) {}

    void shut() {
        const std::lock_guard lock(FLock);
        FShut = true;
    }
    void open() {
        {
            const std::lock_guard lock(FLock);
            FShut = false;
        }
        FOpened.notify_all();
    }
    // Listings waiting at the gate now.
    int waiting() const {
        const std::lock_guard lock(FLock);
        return FWaiting;
    }

    std::unique_ptr<Platform::IDirectoryListing> openListing(const std::string& folder,
                                                             std::uint32_t& error) const override {
        if (FFolder.empty() || folder == FFolder) {
            std::unique_lock lock(FLock);
            ++FWaiting;
            FOpened.wait(lock, [this] { return !FShut; });
            --FWaiting;
        }
        return Platform::systemFileSystem().openListing(folder, error);
    }
    bool describeEntry(const std::string& path, Platform::TFindEntry& entry,
                       std::uint32_t& error) const override {
        return Platform::systemFileSystem().describeEntry(path, entry, error);
    }
    Platform::ePathKind pathKind(const std::string& path) const override {
        return Platform::systemFileSystem().pathKind(path);
    }
    std::string canonicalPath(const std::string& path) const override {
        return Platform::systemFileSystem().canonicalPath(path);
    }

private:
    const std::string FFolder;
    mutable std::mutex FLock;
    mutable std::condition_variable FOpened;
    bool FShut;
    mutable int FWaiting = 0;
};

}  // namespace Quendo::Testing
