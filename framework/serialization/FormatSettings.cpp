/*
 * Converts numbers to and from text; the parse functions share parseWhole and so differ only in
 * the target type's range.
 */
#include "framework/serialization/FormatSettings.h"

#include <charconv>
#include <system_error>

namespace Quendo::System::Utils::Serialization::FormatSettings {
namespace {

template <typename V>
bool parseWhole(std::string_view text, V& value) {
    // Parsing into a local leaves value untouched on failure. "12x" stops before end and is
    // refused; "2147483648" fails for 32 bits.
    V parsed{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string formatInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string formatFloat(double value) {
    char buffer[64];
    // The shortest form of a double needs at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer suffices.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

bool parseInt32(std::string_view text, std::int32_t& value) {
    return parseWhole(text, value);
}
bool parseInt64(std::string_view text, std::int64_t& value) {
    return parseWhole(text, value);
}
bool parseFloat(std::string_view text, double& value) {
    return parseWhole(text, value);
}

}  // namespace Quendo::System::Utils::Serialization::FormatSettings
