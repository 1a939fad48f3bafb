/*
 * Turns the text of the mount table into entries and looks things up in them. A line is cut at its
 * blanks first and its escapes are decoded afterwards, so a blank inside a path cannot shift the
 * fields. isMountPoint keeps nothing between calls: it reads and parses the table anew.
 */
#include "platform/posix/MountInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/FileContent.h"

namespace Quendo::Platform::Posix {
namespace {

// The views point into the caller's text and must not outlive it. Several blanks in a row give no
// empty field.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos) fields.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes blank, tab, newline and backslash in paths as \ooo.
std::string decodeEscapes(std::string_view field) {
    std::string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            // Three octal digits make one byte: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                        (field[i + 3] - '0'));
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

}  // namespace

std::vector<TMountEntry> parseMountInfo(std::string_view text) {
    // Fields: id, parent id, device, root, mount point, options, optional fields
    // ending with "-", then file system type, source and super block options.
    std::vector<TMountEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const auto fields = splitFields(text.substr(pos, end - pos));
        pos = end + 1;
        // Keeps fields[4] and begin() + 5 inside the vector. With exactly five fields the search
        // below starts at end() and the line is passed over.
        if (fields.size() < 5) continue;
        // The number of optional fields varies, so the type is located from the "-". Starting
        // behind the mount point keeps a root or path named "-" from being taken for it.
        const auto separator = std::find(fields.begin() + 5, fields.end(), "-");
        if (separator == fields.end() || separator + 1 == fields.end()) continue;
        const std::string source =
            separator + 2 < fields.end() ? decodeEscapes(*(separator + 2)) : "";
        entries.push_back({decodeEscapes(fields[4]), std::string(*(separator + 1)), source,
                           std::string(fields[2])});
    }
    return entries;
}

bool isPseudoFileSystem(std::string_view fileSystemType) {
    static constexpr std::array<std::string_view, 21> kPseudo = {
        "autofs", "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs",
        "devpts", "devtmpfs",    "efivarfs",   "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
        "proc",   "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs"};
    return std::find(kPseudo.begin(), kPseudo.end(), fileSystemType) != kPseudo.end();
}

bool isMountPoint(const std::string& path, bool storageOnly) {
    std::string table;
    std::uint32_t error = 0;
    if (path.empty() || !readFileContent("/proc/self/mountinfo", table, error)) return false;
    for (const auto& entry : parseMountInfo(table)) {
        // The search goes on past a pseudo entry, since a path can be listed twice, as autofs and
        // as the nfs mounted over it.
        if (entry.mountPoint == path &&
            !(storageOnly && isPseudoFileSystem(entry.fileSystemType))) {
            return true;
        }
    }
    return false;
}

}  // namespace Quendo::Platform::Posix
