#pragma once
// A pipe that nobody writes to or reads from, as the system has them: a FIFO in a
// given folder on POSIX, a named pipe whose server waits for a client on Windows.
// It lasts as long as the object.

#include <memory>
#include <string>

namespace Quendo::Testing {

class TWaitingPipe {
public:
    // Raises std::runtime_error when no pipe can be made.
    explicit TWaitingPipe(const std::string& folder);
    ~TWaitingPipe();
    TWaitingPipe(const TWaitingPipe&) = delete;
    TWaitingPipe& operator=(const TWaitingPipe&) = delete;

    const std::string& path() const { return FPath; }

private:
    struct TServer;
    std::unique_ptr<TServer> FServer;
    std::string FPath;
};

}  // namespace Quendo::Testing
