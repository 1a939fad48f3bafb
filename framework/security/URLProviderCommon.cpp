/*
 * Translates between the members of eKundenURL, their names and their table keys. One constexpr
 * table, expanded from the same macro list as the enumeration, serves both directions.
 */
#include "framework/security/URLProviderCommon.h"

#include <array>
#include <utility>

#include "framework/lang/AsciiText.h"

namespace Quendo::Communication::Common::URLProvider::Common {

namespace {

#define QUENDO_URL_MEMBER(name) std::pair{eKundenURL::name, std::string_view(#name)},
// Entries stand in enumerator order, so a member's numeric value is its index; getMemberName
// depends on that.
constexpr std::array KUNDEN_URL_NAMES{QUENDO_KUNDEN_URL_MEMBERS(QUENDO_URL_MEMBER)};
#undef QUENDO_URL_MEMBER

// Must be changed together with the member list, or the build stops.
static_assert(KUNDEN_URL_NAMES.size() == 29);

}  // namespace

std::string_view getMemberName(eKundenURL member) {
    const auto index = static_cast<std::size_t>(member);
    // A negative value becomes a huge index in the cast, so this one comparison covers both ends.
    if (index >= KUNDEN_URL_NAMES.size()) {
        throw EURLProviderException("unknown eKundenURL member " +
                                    std::to_string(static_cast<long long>(member)));
    }
    return KUNDEN_URL_NAMES[index].second;
}

// Expects the name without the group prefix: "faq" finds FAQ, "KundenFAQ" finds nothing.
std::optional<eKundenURL> findKundenURL(std::string_view name) {
    for (const auto& [member, memberName] : KUNDEN_URL_NAMES) {
        if (Quendo::System::AsciiText::equalsIgnoringAsciiCase(memberName, name)) return member;
    }
    return std::nullopt;
}

std::string getTableKey(eKundenURL member) {
    using Quendo::System::AsciiText::upperAsciiText;
    return upperAsciiText(KUNDEN_URL_PREFIX) + upperAsciiText(getMemberName(member));
}

}  // namespace Quendo::Communication::Common::URLProvider::Common
