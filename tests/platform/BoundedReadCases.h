#pragma once
// A table of paths and what the two bounded whole-file reads answer for each, for
// the portable and the POSIX-only tests of those reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileContent.h"

namespace Quendo::Testing {

struct TBoundedReadCase {
    std::string path;
    std::uint32_t regularError;   // readRegularFile; 0: read
    std::uint32_t documentError;  // readFileContent with a limit; 0: read
};

// Reads each path with a limit of 10 bytes both ways and checks the answers.
inline void expectBoundedReads(const std::vector<TBoundedReadCase>& cases) {
    for (const TBoundedReadCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string content;
        std::uint32_t error = 0;
        EXPECT_EQ(Platform::readRegularFile(c.path, 10, content, error), c.regularError == 0);
        if (c.regularError != 0) {
            EXPECT_EQ(error, c.regularError);
        }
        error = 0;
        EXPECT_EQ(Platform::readFileContent(c.path, 10, content, error), c.documentError == 0);
        if (c.documentError != 0) {
            EXPECT_EQ(error, c.documentError);
        }
    }
}

}  // namespace Quendo::Testing
