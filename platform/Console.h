#pragma once
// What the command-line program needs of its console: its arguments, streams for
// its output and error, and whether a person watches standard error.
//
// Stateless; safe from any thread (each stream by one thread at a time;
// writeStandardError from any number of threads at once).

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Quendo::Platform {

// Whether standard error is a terminal (a person watches it, so progress may be
// shown there).
bool isStandardErrorTerminal();

// The program's arguments after its own name, as UTF-8: argv as given on POSIX; on
// Windows the wide command line, whatever the console's code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Standard output and standard error for UTF-8 text. A Windows console is written
// as UTF-16 (WriteConsoleW) so it shows every character; a file or pipe receives the
// UTF-8 bytes.
std::ostream& standardOutput();
std::ostream& standardError();

// Writes text to standard error as standardError() does, in one piece: threads
// that report while the program writes there never tear each other's texts.
void writeStandardError(std::string_view text);

}  // namespace Quendo::Platform
