#include "calculation/InfoContainer.h"

#include <algorithm>

#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::InfoContainer {

void TUserInfo::setQuendoDir(const std::string& value) {
    FQuendoDir = value;
    FKuvoOnlineDirs = {value};
}

// The Quendo folder counts as listed when an element names the same path on this
// system (exactly on POSIX, where letter case makes a different folder). No other
// normalisation: with and without a trailing delimiter are two entries.
void TUserInfo::setKuvoOnlineDirs(const std::vector<std::string>& value) {
    FKuvoOnlineDirs = value;
    const bool listed = std::any_of(value.begin(), value.end(), [&](const std::string& dir) {
        return Platform::samePathText(dir, FQuendoDir);
    });
    if (!listed) FKuvoOnlineDirs.push_back(FQuendoDir);
}

}  // namespace Quendo::KuvoOnlineCheck::InfoContainer
