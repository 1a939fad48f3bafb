#pragma once
// The installation's base folder: the nearest folder at or up to three levels above
// the program's folder that holds the file "application.base.marker". Once found it
// is kept for the rest of the run, in plain form and in UNC form (on POSIX the fully
// resolved absolute path: links resolved, no "." or ".."). Both carry a trailing
// path delimiter.
//
// TApplicationBaseMarker answers for the process; TApplicationBaseSearch is one such
// search over a start folder of the caller's choosing (the process-wide answer is
// one TApplicationBaseSearch over the program's folder), which tests use directly.
//
// Thread safety: every operation may be called from any thread. A search runs under
// its lock, at most once successfully: a found folder is never searched for again
// (later calls read it without a lock), while "not found" is not kept, so the next
// call searches again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/lang/Monads.h"
#include "framework/threading/CSAdapter.h"

namespace Quendo::Common::Utils::Marker::ApplicationBase {

using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;

// The name of the file that marks the base folder.
inline constexpr const char* APPLICATION_BASE_MARKER_FILE = "application.base.marker";
// How many folders above the start folder are looked at.
inline constexpr std::uint32_t APPLICATION_BASE_MAX_LEVELS = 3;

// Answers the folder a search starts from, with a trailing path delimiter.
using TStartFolderProvider = std::function<std::string()>;

// One search for the base folder, starting from the folder that its provider
// answers (asked again at every search until the marker is found).
class TApplicationBaseSearch {
public:
    // An empty provider raises EArgumentNilException "argument ist nil".
    explicit TApplicationBaseSearch(TStartFolderProvider startFolderProvider);
    TApplicationBaseSearch(const TApplicationBaseSearch&) = delete;
    TApplicationBaseSearch& operator=(const TApplicationBaseSearch&) = delete;

    // The base folder, searching first unless it was found before; absent when no
    // marker was found. Raises EMarkerFileSearchException when the search does
    // (empty start folder: "path is empty"; path errors); the next call searches
    // again. Exceptions from the provider pass through likewise.
    IOptional<std::string> getApplicationBase();
    // The same folder in UNC form, under the same rules.
    IOptional<std::string> getApplicationBaseUNC();

private:
    // True when the base folder is known, after searching if it was not.
    bool ensureSearched();

    const TStartFolderProvider FStartFolderProvider;
    // Guards the search; held only while searching.
    TSRWLockCSAdapter FLock;
    // Set once, under FLock, after FBase and FBaseUNC are written; they are read only
    // after FInitialized has been seen set and never change afterwards.
    std::atomic<bool> FInitialized{false};
    IOptional<std::string> FBase;
    IOptional<std::string> FBaseUNC;
};

// The process's base folder. The search starts from the program's folder (the
// folder of TADirectorys::AGetModulePathWithFile); the process-wide search is
// created on first use.
class TApplicationBaseMarker {
public:
    TApplicationBaseMarker() = delete;

    // See TApplicationBaseSearch. When the program's own path cannot be read the
    // start folder is empty and the search raises "path is empty".
    static IOptional<std::string> getApplicationBase();
    static IOptional<std::string> getApplicationBaseUNC();

    // Replaces the process-wide search by a new one that starts from the folder
    // provider answers (an empty provider: the program's folder again), forgetting
    // any folder found so far. Meant for tests that place a marker in a folder tree
    // of their own. Calls already running finish with the search they started with.
    static void setStartFolderProvider(TStartFolderProvider provider);
};

}  // namespace Quendo::Common::Utils::Marker::ApplicationBase
