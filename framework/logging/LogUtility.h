#pragma once
// Uniquely named log files in a log folder.
//
// A name is "[computer][process][dd-mm-yyyy]context[HHHH].log": the computer name,
// the process number and the date, each in square brackets, the context part, and
// four hexadecimal digits of a pseudo-random number in square brackets. A name that
// exists already is never opened; another number is tried instead. Missing folders
// are created for the current user alone, and a folder that belongs to another user
// (who could read or replace the logs) is refused and reported (OutputProblems.h).
//
// Errors: none raise; no file gives an absent result. Thread safety: safe from any
// thread; the random numbers come from one generator under a lock, seeded from the
// clock once.

#include <cstdint>
#include <string>

#include "framework/lang/Monads.h"
#include "framework/logging/Common.h"
#include "platform/FileHandle.h"

namespace Quendo::Common::Logging::Utility {

using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Logging::Common::TDateTime;

// A newly created log file: its handle (open for reading and writing) and its path.
struct TUniqueLogFile {
    Quendo::Platform::TFileHandle handle;
    std::string path;
};

class TLogUtility {
public:
    TLogUtility() = delete;

    // How many names getUniqueLogFile tries before it gives up.
    static constexpr std::uint32_t MAX_ATTEMPTS = 65536;

    // Creates a new file in folder (created with its missing parents first), named
    // as described above with the timestamp's date. Tries further names only while a
    // name exists already; absent when the folder cannot be created or belongs to
    // another user, on any other failure, or when every attempt found an existing
    // file. Writes go to explicit
    // offsets on every handle, so overlapped asks for nothing more.
    static IOptional<TUniqueLogFile> getUniqueLogFile(const std::string& folder,
                                                      std::uint32_t processId,
                                                      const std::string& computerName,
                                                      bool overlapped, TDateTime timestamp,
                                                      const std::string& contextPart);

    // The file name for one attempt; random gives the four hexadecimal digits (low
    // byte first). A timestamp that is no valid date shows as "00-00-0000".
    static std::string getLogFileName(std::uint32_t processId, const std::string& computerName,
                                      TDateTime timestamp, const std::string& contextPart,
                                      std::uint16_t random);
};

}  // namespace Quendo::Common::Logging::Utility
