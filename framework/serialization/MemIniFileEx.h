#pragma once
// An INI document held in memory, read from and written to streams.
//
// Sections hold "name=value" entries. Section and entry names are found without
// regard to ASCII case and keep the spelling they were first given. Reading a
// document:
// - text is UTF-8, with or without byte-order mark; text that is not valid UTF-8 is
//   taken as Windows-1252 (as Windows installers write) and converted to UTF-8;
// - lines end with CR LF, LF or CR; spaces and tabs around lines, names and values
//   are dropped; empty lines, lines starting with ";" and lines without "=" are
//   skipped, as are entries before the first section;
// - a section that appears again continues the first one, and of repeated entries
//   the first one counts.
// Writing produces UTF-8 without byte-order mark, CR LF line ends and an empty line
// between sections. writeString refuses (false) what those lines cannot carry: line
// breaks or NUL anywhere, text that is not valid UTF-8, "=" in an entry name or
// ";" / "[" at its start, empty names, and spaces or tabs at the edges of names and
// values.
// Not thread-safe: one thread at a time.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quendo::System::Utils::Serialization::MemIniFileEx {

class TMemIniFileEx {
public:
    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& ident) const;
    // The entry's value, or defaultValue when the section or entry is missing.
    std::string readString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue) const;
    // The section's entries as "name=value" texts in their order; empty when the
    // section is missing.
    std::vector<std::string> readSectionValues(const std::string& section) const;
    // Adds the entry (and the section), or replaces the value of an existing one.
    bool writeString(const std::string& section, const std::string& ident,
                     const std::string& value);
    void clear();

    // Replaces the content by the document in stream; false when the stream fails.
    bool loadFromStream(std::istream& stream);
    bool writeToStream(std::ostream& stream) const;

private:
    struct TSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> index;  // lower-case name -> entry
    };

    const std::string* findValue(const std::string& section, const std::string& ident) const;
    TSection& addSection(const std::string& name);
    void parse(const std::string& text);

    std::vector<TSection> FSections;
    std::unordered_map<std::string, std::size_t> FSectionIndex;  // lower-case name -> section
};

}  // namespace Quendo::System::Utils::Serialization::MemIniFileEx
