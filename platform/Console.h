#pragma once
// What the command-line program needs to know about its console.
//
// Stateless; safe from any thread.

namespace Quendo::Platform {

// Whether standard error is a terminal (a person watches it, so progress may be
// shown there).
bool isStandardErrorTerminal();

}  // namespace Quendo::Platform
