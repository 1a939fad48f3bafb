#pragma once
// One of the Quendo installation's INI files, read once for the light readers.
//
// The document is read by TMemIniFileEx (framework/serialization/MemIniFileEx.h): UTF-8
// with or without byte-order mark, else Windows-1252, or UTF-16 (LE or BE) with its
// byte-order mark, as Windows editors save it; names without regard to ASCII
// case; a repeated section continues the first one, and of repeated entries the first
// one counts; lines without "=" are passed over. Files above MAX_SIZE are refused, so
// that a huge file or a device cannot exhaust the memory, and so are files that are
// not such text or were cut off (eIniFileProblem): their values cannot be trusted.
// Not thread-safe: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/serialization/MemIniFileEx.h"

namespace Quendo::Common::Utils::InstallationIniFile {

// Why a file was not taken.
enum class eIniFileProblem {
    NONE,
    UNREADABLE,  // it cannot be opened or read
    TOO_LARGE,   // it holds more than MAX_SIZE bytes
    EMPTY,       // it holds no byte
    NOT_TEXT,    // NUL bytes outside UTF-16 with a byte-order mark (binary, or UTF-16 without one)
    BAD_UTF16,   // UTF-16 with a byte-order mark holding an unpaired surrogate
    TRUNCATED,   // it ends inside a character or inside a line that is no entry
};

// The problem in English, for log entries; error: the code load gave.
std::string problemText(eIniFileProblem problem, std::uint32_t error);

class TInstallationIniFile {
public:
    // Larger than any installation file by far.
    static constexpr std::size_t MAX_SIZE = 64 * 1024 * 1024;

    // Reads the file at path. When it cannot be taken, the problem, with error set (a
    // Windows-numbered code) for UNREADABLE and TOO_LARGE; the document is empty then.
    eIniFileProblem load(const std::string& path, std::uint32_t& error);

    // The entry's value, or an empty text.
    std::string readString(const std::string& section, const std::string& ident) const;
    // The entry's value as a decimal integer (an optional sign, then digits), or 0 when it
    // is missing, is no such number or does not fit 32 bits.
    std::int32_t readInteger(const std::string& section, const std::string& ident) const;
    // readInteger for counts and version numbers: a negative value counts as 0.
    std::uint32_t readCardinal(const std::string& section, const std::string& ident) const {
        const std::int32_t value = readInteger(section, ident);
        return value < 0 ? 0 : static_cast<std::uint32_t>(value);
    }
    // Every entry of the section as "name=value", in the file's order.
    std::vector<std::string> readSectionValues(const std::string& section) const;

private:
    Quendo::System::Utils::Serialization::MemIniFileEx::TMemIniFileEx FIni;
};

}  // namespace Quendo::Common::Utils::InstallationIniFile
