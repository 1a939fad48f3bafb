#include "framework/logging/LoggerBase.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <typeinfo>

#include "platform/LocalTime.h"

namespace Quendo::System::Logging::Logging {

Common::TDateTime currentLocalTimestamp() noexcept {
    std::int64_t milliseconds = 0;
    if (!Quendo::Platform::currentLocalTimeMilliseconds(milliseconds)) return 0.0;
    return Common::dateTimeFromLocalTime(
        Common::TLocalMilliseconds(std::chrono::milliseconds(milliseconds)));
}

std::string exceptionTypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string demangled = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    std::string name;
    name.reserve(demangled.size());
    for (std::size_t i = 0; i < demangled.size(); ++i) {
        if (demangled.compare(i, 2, "::") == 0) {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(demangled[i]);
        }
    }
    return name;
}

}  // namespace Quendo::System::Logging::Logging
