/*
 * Looks up one key in the text of the settings by handing it line by line to a parser, which
 * strips the key, the equals sign and the opening quote in turn and then reads the value. A line
 * that fails at one of these steps, such as a comment, is skipped without an error. The text comes
 * from the caller; no file is opened here.
 */
#include "platform/posix/XdgUserDirs.h"

namespace Quendo::Platform::Posix {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The folder one line names for key, or nothing when the line is about another key or
// is not valid.
std::optional<std::string> parseLine(std::string_view line, std::string_view key,
                                     const std::string& home) {
    line = skipBlanks(line);
    // This matches a prefix only. For a longer name such as "XDG_MUSIC_DIRS" the rest starts with
    // "S", and the test for '=' turns the line away.
    if (!line.starts_with(key)) return std::nullopt;
    line = skipBlanks(line.substr(key.size()));
    if (!line.starts_with('=')) return std::nullopt;
    line = skipBlanks(line.substr(1));
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);

    constexpr std::string_view homeVariable = "$HOME";
    const bool belowHome = line.starts_with(homeVariable);
    if (belowHome) {
        line.remove_prefix(homeVariable.size());
        if (line.starts_with('/')) {
            line.remove_prefix(1);
        } else if (!line.empty() && line.front() != '"') {
            return std::nullopt;  // "$HOMEX" is another variable
        }
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }

    std::string value;
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        // An escaped quote is taken as text here and so does not end the loop.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    if (!belowHome) return value;
    // "$HOME" and "$HOME/" leave nothing and "$HOME//" leaves "/"; all of them mean the home
    // folder itself.
    if (value.empty() || value == "/") return home;
    return (home == "/" ? "" : home) + "/" + value;
}

}  // namespace

std::optional<std::string> findUserDir(std::string_view settings, std::string_view key,
                                       const std::string& home) {
    std::optional<std::string> found;
    std::size_t pos = 0;
    while (pos < settings.size()) {
        // A last line without a newline ends at the end of the text; pos then moves past it and
        // the loop stops.
        const std::size_t end = std::min(settings.find('\n', pos), settings.size());
        if (auto folder = parseLine(settings.substr(pos, end - pos), key, home)) {
            found = std::move(folder);
        }
        pos = end + 1;
    }
    return found;
}

}  // namespace Quendo::Platform::Posix
