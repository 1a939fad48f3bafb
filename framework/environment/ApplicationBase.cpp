/*
 * Finds the installation's base folder by its marker file and remembers it. TApplicationBaseMarker
 * takes the current search from one process-wide holder and asks it; that search looks under its
 * own lock until it succeeds, then answers from two stored fields. The holder's lock covers only
 * the choice of search and is released before the search starts.
 */
#include "framework/environment/ApplicationBase.h"

#include <memory>
#include <utility>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/FileSearch.h"
#include "framework/lang/Exceptions.h"
#include "framework/threading/ThreadAnnotations.h"
#include "platform/FileSystem.h"

namespace Quendo::Common::Utils::Marker::ApplicationBase {
namespace {

using FileSearch::findMarkerFile;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockSharedGuard;
using Quendo::System::Windows::ADirectorys::TADirectorys;

// The UNC form of a folder on POSIX: its fully resolved absolute path, with a
// trailing delimiter; the absolute path as written when it cannot be resolved (it
// vanished since it was found).
std::string uncForm(const std::string& folder) {
    std::string resolved = Quendo::Platform::canonicalPath(folder);
    if (resolved.empty()) resolved = Quendo::Platform::absolutePath(folder);
    return TADirectorys::includeTrailingPathDelimiter(resolved);
}

// The search that TApplicationBaseMarker answers from.
class TProcessSearch {
public:
    // Handing out a shared pointer keeps a search alive for its callers even when replace swaps it
    // out meanwhile.
    std::shared_ptr<TApplicationBaseSearch> current() {
        const TSRWLockSharedGuard guard(FLock);
        return FSearch;
    }
    void replace(std::shared_ptr<TApplicationBaseSearch> search) {
        const TSRWLockGuard guard(FLock);
        FSearch = std::move(search);
    }

private:
    TSRWLockCSAdapter FLock;
    std::shared_ptr<TApplicationBaseSearch> FSearch QUENDO_GUARDED_BY(FLock) =
        std::make_shared<TApplicationBaseSearch>(TADirectorys::AGetModulePath);
};

TProcessSearch& processSearch() {
    static TProcessSearch instance;
    return instance;
}

}  // namespace

TApplicationBaseSearch::TApplicationBaseSearch(TStartFolderProvider startFolderProvider)
    : FStartFolderProvider(std::move(startFolderProvider)) {
    if (!FStartFolderProvider) throw Quendo::System::EArgumentNilException("argument ist nil");
}

bool TApplicationBaseSearch::ensureSearched() {
    // The acquire load pairs with the release store below: a thread that sees true also sees both
    // folder fields written.
    if (FInitialized.load(std::memory_order_acquire)) return true;

    const TSRWLockGuard guard(FLock);
    // Another thread may have finished the search while this one waited for the lock, which
    // already gives the needed ordering.
    if (FInitialized.load(std::memory_order_relaxed)) return true;
    // The provider runs with FLock held, so it must not ask this same search. From
    // "/opt/kuvo/bin/" the five looks are that text, "/opt/kuvo/bin", "/opt/kuvo", "/opt" and "/".
    const IOptional<std::string> found = findMarkerFile(
        FStartFolderProvider(), APPLICATION_BASE_MARKER_FILE, APPLICATION_BASE_MAX_LEVELS);
    if (!found.isPresent()) return false;
    FBase = found;
    FBaseUNC = TOptional<std::string>::from(uncForm(found.get()));
    // Set last: if uncForm throws, the flag stays false and the next call searches again.
    FInitialized.store(true, std::memory_order_release);
    return true;
}

IOptional<std::string> TApplicationBaseSearch::getApplicationBase() {
    return ensureSearched() ? FBase : TOptional<std::string>::empty();
}

IOptional<std::string> TApplicationBaseSearch::getApplicationBaseUNC() {
    return ensureSearched() ? FBaseUNC : TOptional<std::string>::empty();
}

IOptional<std::string> TApplicationBaseMarker::getApplicationBase() {
    return processSearch().current()->getApplicationBase();
}

IOptional<std::string> TApplicationBaseMarker::getApplicationBaseUNC() {
    return processSearch().current()->getApplicationBaseUNC();
}

void TApplicationBaseMarker::setStartFolderProvider(TStartFolderProvider provider) {
    // An empty provider is swapped for the default here, since the constructor would reject it.
    processSearch().replace(std::make_shared<TApplicationBaseSearch>(
        provider ? std::move(provider) : TStartFolderProvider(TADirectorys::AGetModulePath)));
}

}  // namespace Quendo::Common::Utils::Marker::ApplicationBase
