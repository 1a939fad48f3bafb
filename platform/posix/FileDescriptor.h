#pragma once
// An open file descriptor that is closed when the holder goes. Not copyable; one
// thread uses it.

#include <unistd.h>

namespace Quendo::Platform::Posix {

class TFileDescriptor {
public:
    // fd: an open descriptor, or a negative value for none.
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int get() const { return FFd; }

private:
    int FFd;
};

}  // namespace Quendo::Platform::Posix
