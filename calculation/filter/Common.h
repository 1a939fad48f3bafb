#pragma once
// Enumerations, the error and the shared constants of the filter rules.

#include <string_view>

#include "framework/lang/Exceptions.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common {

enum class eFilterType { FLT_EXCLUDE, FLT_INCLUDE };

enum class eFilterPatternType { FPAT_START_WITH, FPAT_END_WITH, FPAT_CONTAIN, FPAT_CUSTOM };

// Raised when a tested path or name holds a character that no path may hold (NUL).
using Quendo::System::EArgumentException;

// The installation folder the rules and excluded folders are written against.
inline constexpr std::string_view CANONICAL_TOP_DIR = "C:\\Quendo\\";

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Common
