/*
 * Makes the pipe as a FIFO in the given folder, which must already exist.
 */
#include <sys/stat.h>

#include <stdexcept>

#include "tests/support/WaitingPipe.h"

namespace Quendo::Testing {

struct TWaitingPipe::TServer {};

TWaitingPipe::TWaitingPipe(const std::string& folder) : FPath(folder + "/pipe") {
    if (::mkfifo(FPath.c_str(), 0600) != 0) throw std::runtime_error("no FIFO at " + FPath);
}

// FServer stays null here.
TWaitingPipe::~TWaitingPipe() = default;

}  // namespace Quendo::Testing
