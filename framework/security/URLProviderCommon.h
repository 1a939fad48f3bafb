#pragma once
// The URL groups, the URL provider service's interface and the provider's
// exception.
//
// Every web address the program opens is looked up in the URL table by a key. The
// key of a group member is the group's prefix and the member's name, both
// upper-cased (ASCII): member FAQKuvoOnline of eKundenURL (prefix "Kunden") gives
// "KUNDENFAQKUVOONLINE". The table compares keys without regard to letter case.
//
// Stateless apart from the service implementations; everything here may be used
// from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "framework/diagnostics/InterfaceIdentity.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::Communication::Common::URLProvider::Common {

QUENDO_DECLARE_EXCEPTION(EURLProviderException, Quendo::System::Exception);

// The pages of the customer area (group prefix "Kunden"). Keys are built from the
// member names, so the order carries no meaning.
// clang-format off
#define QUENDO_KUNDEN_URL_MEMBERS(X) \
    X(Startseite) \
    X(Anmeldung) \
    X(Abmeldung) \
    X(PasswortVergessen) \
    X(Registrierung) \
    X(Stammdaten) \
    X(Ansprechpartner) \
    X(Rechnungen) \
    X(Vertraege) \
    X(Lizenzen) \
    X(Downloads) \
    X(Updates) \
    X(Versionshinweise) \
    X(Support) \
    X(SupportAnfrage) \
    X(Fernwartung) \
    X(Schulungen) \
    X(Webinare) \
    X(Newsletter) \
    X(FAQ) \
    X(FAQQuendo) \
    X(FAQKuvoOnline) \
    X(FAQKuvoOnlineCheck) \
    X(KUVOOnline) \
    X(KUVOOnlineBestellung) \
    X(KUVOOnlineSpeicherpakete) \
    X(Kontakt) \
    X(Datenschutz) \
    X(Impressum)
// clang-format on

#define QUENDO_URL_MEMBER(name) name,
enum class eKundenURL { QUENDO_KUNDEN_URL_MEMBERS(QUENDO_URL_MEMBER) };
#undef QUENDO_URL_MEMBER

inline constexpr const char* KUNDEN_URL_PREFIX = "Kunden";
// The table key of the stage entry; its value names the table's stage, the empty
// text standing for production.
inline constexpr const char* URL_STAGE_KEY = "URL.Stage.Name";

// The member's name as declared ("FAQKuvoOnline"). A value outside the enumeration
// raises EURLProviderException "unknown eKundenURL member " + its number.
std::string_view getMemberName(eKundenURL member);
// The member whose name is name in any letter case, or nothing.
std::optional<eKundenURL> findKundenURL(std::string_view name);
// The table key of the member: "KUNDEN" + its upper-cased name.
std::string getTableKey(eKundenURL member);

// Answers web addresses by table key. Registered in the process's service locator
// at start-up (see URLProviderServiceDefault.h).
class IURLProviderService : public Quendo::System::IInterface {
public:
    // The address (UTF-8) of identifier; implementations say what they raise.
    virtual std::string getURL(const std::string& identifier) = 0;
};

}  // namespace Quendo::Communication::Common::URLProvider::Common

template <>
struct Quendo::System::TInterfaceIdentity<
    Quendo::Communication::Common::URLProvider::Common::IURLProviderService> {
    static constexpr std::string_view guid = "{6B0E2C1A-4F3D-4E8B-9A71-2D5C8F0B3E64}";
    static constexpr std::string_view qualifiedName =
        "Quendo.Communication.Common.URLProvider.Common.IURLProviderService";
};
