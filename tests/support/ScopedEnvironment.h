#pragma once
// Sets or removes an environment variable of this process for the lifetime of the
// object and restores its previous state afterwards.

#include <optional>
#include <string>
#include <utility>

namespace Quendo::Testing {

// The variable that names the temporary folder first: TMPDIR on POSIX, TMP on Windows.
extern const char* const TEMPORARY_FOLDER_VARIABLE;

class TScopedEnvironment {
public:
    // Without a value the variable is removed.
    TScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~TScopedEnvironment();
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    std::string FName;
    std::optional<std::string> FPrevious;
};

// Sets or removes name in the process environment.
void setEnvironment(const std::string& name, const std::optional<std::string>& value);
// The value of name; empty when it is not set.
std::optional<std::string> getEnvironment(const std::string& name);

inline TScopedEnvironment::TScopedEnvironment(std::string name,
                                              const std::optional<std::string>& value)
    : FName(std::move(name)), FPrevious(getEnvironment(FName)) {
    setEnvironment(FName, value);
}

inline TScopedEnvironment::~TScopedEnvironment() {
    setEnvironment(FName, FPrevious);
}

}  // namespace Quendo::Testing
