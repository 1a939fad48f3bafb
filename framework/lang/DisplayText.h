#pragma once
// Names (paths, file types, rule names from documents) written as text for people:
// on a terminal, in a table or a log line.
//
// A file name may hold any byte but "/" and NUL, so it can hold a line break, an
// escape sequence that steers the terminal, or bytes that are no UTF-8. Written as
// text, such a name is escaped as GNU tools' escape quoting does: "\n", "\t" and
// the other C escapes, every other control character (C0, DEL, C1) and every byte
// outside well-formed UTF-8 as three octal digits ("\033", "\302\205", "\377"),
// and the backslash itself as "\\", so that the original bytes can always be told
// back. Everything else, also non-ASCII text, stays as it is.
//
// On Windows "\" is the path delimiter and no name can hold it, so it is written as
// it is ("C:\Quendo\a.txt"). The characters a Windows name can hold that are
// escaped keep their escapes: DEL "\177", C1 controls "\302\200" to "\302\237", and
// unpaired surrogates, which come from the system as three bytes "\355\2xx\2xx".
// Read back, a "\" is a delimiter unless "177", "302" or "355" follows it, which
// begins an escape; a name beginning with these digits after a delimiter reads
// alike. Control characters below space cannot be in Windows names and keep their
// escapes in other texts.
//
// Column widths follow wcswidth: East Asian wide and full-width characters take two
// columns, combining marks and other zero-width characters none, everything else
// one. Stateless.

#include <cstddef>
#include <string>
#include <string_view>

namespace Quendo::System::DisplayText {

// name escaped as described above; name itself when nothing needs escaping.
std::string escapeName(std::string_view name);

// Whether escapeName would change name.
bool needsEscaping(std::string_view name) noexcept;

// The columns one character takes on a terminal (0, 1 or 2); control characters
// are not asked about, they are escaped before they are shown.
unsigned characterWidth(char32_t codePoint) noexcept;

// The columns text takes on a terminal. A control character or a byte outside
// UTF-8 counts as the columns of its escaped form, so text that was not escaped is
// never counted short.
std::size_t displayWidth(std::string_view text) noexcept;

// The longest beginning of text that takes at most columns columns (as displayWidth
// counts); a character is never cut.
std::string_view firstColumns(std::string_view text, std::size_t columns) noexcept;

}  // namespace Quendo::System::DisplayText
