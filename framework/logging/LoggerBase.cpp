/*
 * Supplies the timestamp and the exception type name that the logger base class template puts into
 * its messages.
 */
#include "framework/logging/LoggerBase.h"

#include <chrono>
#include <typeinfo>

#include "framework/lang/TypeNames.h"
#include "platform/LocalTime.h"

namespace Quendo::System::Logging::Logging {

Common::TDateTime currentLocalTimestamp() noexcept {
    std::int64_t milliseconds = 0;
    if (!Quendo::Platform::currentLocalTimeMilliseconds(milliseconds)) return 0.0;
    return Common::dateTimeFromLocalTime(
        Common::TLocalMilliseconds(std::chrono::milliseconds(milliseconds)));
}

std::string exceptionTypeName(const std::exception& e) {
    // std::exception is polymorphic, so typeid on the reference yields the thrown object's own
    // type.
    return TypeNames::dottedTypeName(typeid(e));
}

}  // namespace Quendo::System::Logging::Logging
