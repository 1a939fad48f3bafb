#pragma once
// The base of the URL provider services: a table of overrides consulted before
// the subclass's own lookup.
//
// getURL answers the override's address when one is set for the identifier (the
// identifier compared exactly), else resolveURL's. The program sets no overrides;
// they let a host or a test point single keys elsewhere at run time.
//
// Thread safety: every operation may be called from any thread. The overrides are
// a copy-on-write map: lookups take no lock. An override function is called on the
// thread that asks, outside any lock.

#include <functional>
#include <memory>
#include <string>

#include "framework/security/URLProviderCommon.h"
#include "framework/threading/Hashmap.h"

namespace Quendo::Communication::Common::URLProvider::ServiceBase {

using Common::IURLProviderService;
// Yields an address.
using TURLSupplier = std::function<std::string()>;

class TURLProviderServiceBase : public IURLProviderService {
public:
    std::string getURL(const std::string& identifier) override;

    // Answers supplier's address for identifier from now on; an empty supplier
    // raises EArgumentNilException "argument ist nil".
    void setOverride(const std::string& identifier, TURLSupplier supplier);
    void removeOverride(const std::string& identifier);

protected:
    TURLProviderServiceBase();
    virtual std::string resolveURL(const std::string& identifier) = 0;

private:
    std::shared_ptr<Quendo::System::Threading::COW::Hashmap::ICOWHashmap<std::string, TURLSupplier>>
        FOverrides;
};

}  // namespace Quendo::Communication::Common::URLProvider::ServiceBase
