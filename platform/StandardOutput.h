#pragma once
// The process's standard output as a stream buffer that keeps its first failure,
// so that a program can tell at its end whether everything it printed arrived.
//
// Bytes are collected in a buffer of BUFFER_SIZE and written when it is full, on
// sync (a flush of the stream) and by finish. After the first failed write nothing
// more is written; the failure's code (ErrorCodes.h) stays.
//
// Thread safety: one thread at a time, like any stream buffer.

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <vector>

namespace Quendo::Platform {

class TStandardOutputBuffer final : public std::streambuf {
public:
    static constexpr std::size_t BUFFER_SIZE = 65536;

    // closedAtStart: standard output was closed when the program started (and now
    // leads to the null device); every write then fails as on a closed descriptor.
    explicit TStandardOutputBuffer(bool closedAtStart);
    TStandardOutputBuffer(const TStandardOutputBuffer&) = delete;
    TStandardOutputBuffer& operator=(const TStandardOutputBuffer&) = delete;

    // Writes what waits and closes standard output, which then leads to the null
    // device. False with error set when a write or the close failed.
    bool finish(std::uint32_t& error) noexcept;
    // Whether the failure was a pipe whose reader had gone.
    bool failedOnBrokenPipe() const noexcept { return FBrokenPipe; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool writeWaiting() noexcept;
    void fail(int err) noexcept;

    std::vector<char> FBuffer;
    std::uint32_t FError = 0;
    bool FBrokenPipe = false;
};

}  // namespace Quendo::Platform
