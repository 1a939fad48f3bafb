// Known folders from the XDG user folder settings; the common application-data folder.

#include "platform/SystemFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/posix/XdgUserDirs.h"

namespace Quendo::Platform {
namespace {

// A relative or empty value counts as unset, since neither begins with '/'. The callers then fall
// back instead of building a path that depends on the working directory.
std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// $HOME, else the home folder of the user's account.
std::optional<std::string> homeFolder() {
    if (auto home = absoluteVariable("HOME")) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    // A user without an account entry is no error for getpwuid_r: it returns 0 and leaves found
    // null, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    // pw_dir points into buffer, so the text has to be copied before buffer is destroyed.
    return std::string(found->pw_dir);
}

// "/home/a//" becomes "/home/a", while "/" stays, because the last remaining character is never
// removed.
std::string withoutTrailingDelimiters(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

struct TKnownFolderPlace {
    eKnownFolder folder;
    const char* key;   // in user-dirs.dirs
    const char* name;  // below the home folder when user-dirs.dirs names none
};

constexpr TKnownFolderPlace kPlaces[] = {
    {eKnownFolder::PICTURES, "XDG_PICTURES_DIR", "Pictures"},
    {eKnownFolder::DESKTOP, "XDG_DESKTOP_DIR", "Desktop"},
    {eKnownFolder::DOCUMENTS, "XDG_DOCUMENTS_DIR", "Documents"},
    {eKnownFolder::DOWNLOADS, "XDG_DOWNLOAD_DIR", "Downloads"},
    {eKnownFolder::MUSIC, "XDG_MUSIC_DIR", "Music"},
    {eKnownFolder::VIDEOS, "XDG_VIDEOS_DIR", "Videos"},
};

}  // namespace

bool knownFolderPath(eKnownFolder folder, std::string& path, std::uint32_t& error) {
    const auto place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                    [folder](const auto& p) { return p.folder == folder; });
    if (place == std::end(kPlaces)) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    // The home folder is needed even when XDG_CONFIG_HOME is set: "$HOME" in the settings and the
    // usual places both build on it.
    const auto home = homeFolder();
    if (!home) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    const std::string homePath = withoutTrailingDelimiters(*home);
    const std::string configFolder =
        absoluteVariable("XDG_CONFIG_HOME").value_or(homePath + "/.config");
    std::string settings;
    std::uint32_t readError = 0;
    // Without the settings file every folder has its usual place.
    if (readFileContent(configFolder + "/user-dirs.dirs", settings, readError)) {
        // A key that is missing or has no valid line falls through to the usual place below.
        if (auto configured = Posix::findUserDir(settings, place->key, homePath)) {
            path = std::move(*configured);
            return true;
        }
    }
    // For the home folder "/" the prefix is dropped, giving "/Pictures" rather than "//Pictures".
    // Whether the folder exists is not checked.
    path = (homePath == "/" ? "" : homePath) + "/" + place->name;
    return true;
}

std::string commonApplicationDataFolder() {
    return "/var/lib";
}

}  // namespace Quendo::Platform
