#pragma once
// The fixed number format of the text formats (INI, XML): decimal digits, "-" for
// negative numbers, "." as decimal separator, no grouping; floating-point values in
// the shortest text that reads back as the same value ("inf", "-inf", "nan" for the
// non-finite ones). Independent of the user's locale.
// Pure functions, safe on any thread. The parse functions accept the whole text only
// (no surrounding spaces, no "+") and answer false for anything else or a value out
// of range.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quendo::System::Utils::Serialization::FormatSettings {

std::string formatInteger(std::int64_t value);
std::string formatFloat(double value);

bool parseInt32(std::string_view text, std::int32_t& value);
bool parseInt64(std::string_view text, std::int64_t& value);
bool parseFloat(std::string_view text, double& value);

}  // namespace Quendo::System::Utils::Serialization::FormatSettings
