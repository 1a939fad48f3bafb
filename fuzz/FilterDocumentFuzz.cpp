// Filter documents. The input is a document, a NUL, and paths one per line. A
// document is either refused with the reader's or the rules' errors, or gives a
// filter whose three decisions on every path are the same as those of a second
// filter made from the same text (no decision may depend on earlier ones).

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter;
constexpr const char* INSTALLATION = "/srv/quendo/";

std::shared_ptr<Interfaces::IKuvoOnlineFilter> filterOf(const std::string& document) {
    try {
        return KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr).createFilterFromString(
            document, INSTALLATION);
    } catch (const nlohmann::json::exception&) {
    } catch (const Quendo::System::Exception&) {
    }
    return nullptr;
}

// The three decisions as bits; 8 when a rule could not decide (a bounded match).
int decisions(const Interfaces::IKuvoOnlineFilter& filter, const std::string& path) {
    try {
        return (filter.isExcludedFolder(path) ? 1 : 0) | (filter.isIncludedFolder(path) ? 2 : 0) |
               (filter.isExcludedFile(path) ? 4 : 0);
    } catch (const Quendo::System::Exception&) {
        return 8;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [document, rest] = Quendo::Fuzzing::splitAtNul(Quendo::Fuzzing::asText(data, size));
    const auto first = filterOf(std::string(document));
    if (!first) return 0;
    const auto second = filterOf(std::string(document));
    FUZZ_CHECK(second != nullptr);
    for (std::string path : Quendo::Fuzzing::splitAt(rest, '\n')) {
        std::replace(path.begin(), path.end(), '\0', '/');
        for (const std::string& candidate : {path, INSTALLATION + path}) {
            FUZZ_CHECK(decisions(*first, candidate) == decisions(*second, candidate));
        }
    }
    return 0;
}
