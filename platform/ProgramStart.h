#pragma once
// What a command-line program does first, before it opens any file or starts a
// thread: standard descriptors that cannot be taken over, and the signals whose
// default action would end the process in the middle of a write.
//
// Not thread safe: call from the main thread before other threads start.

namespace Quendo::Platform {

// Opens the null device on each of the standard descriptors (input, output, error)
// that is closed, so that no file opened later gets its number and receives what
// is meant for it. Answers whether standard output was closed.
bool ensureStandardDescriptors() noexcept;

// Makes a write to a pipe whose reader has gone fail with an error instead of
// ending the process at once, so that the program can end in order. Answers
// whether such a write would have ended the process quietly (the signal was not
// ignored by the starting process), as the standard tools then end.
bool deferBrokenPipeSignal() noexcept;

// Ends the process as a write to a pipe without reader does by default: quietly,
// by the signal.
[[noreturn]] void endByBrokenPipe() noexcept;

// Makes a write beyond the process's file size limit fail with an error instead of
// ending the process.
void reportFileSizeLimitAsError() noexcept;

}  // namespace Quendo::Platform
