#pragma once
// The Unix side of the file system a test program under wine runs on, for the
// fixtures that Windows calls of wine cannot make or remove (links).

#include <optional>
#include <string>
#include <vector>

namespace Quendo::Testing {

// Whether this program runs under wine.
bool runsUnderWine();

// The Unix name of a Windows path under wine; nullopt elsewhere or when wine knows none.
std::optional<std::string> unixNameOf(const std::string& path);

// Runs the shell script with args ($1, ...) on the Unix side and waits until it has
// ended. Raises std::runtime_error when it cannot be started or does not end.
void runOnUnixSide(const std::string& script, const std::vector<std::string>& args);

}  // namespace Quendo::Testing
