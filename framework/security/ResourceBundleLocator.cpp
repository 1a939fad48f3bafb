/*
 * Keeps a process-wide map from class names to factories and builds bundles from it. Registration
 * objects fill the map, usually during static initialisation; a lookup copies the entry out,
 * checks it and runs its factory, turning standard exceptions into EResourceBundleException.
 */
#include "framework/security/ResourceBundleLocator.h"

#include <exception>

#include "framework/threading/Hashmap.h"

namespace Quendo::Common::ResourceBundle::Locator {

namespace {

using Common::EMissingResourceException;
using Common::EResourceBundleException;
using Quendo::System::Threading::COW::Hashmap::TCOWHashmap;

// Built on first use, so registrations of units that start before this one work.
TCOWHashmap<std::string, TBundleClass>& classRegistry() {
    static TCOWHashmap<std::string, TBundleClass> registry;
    return registry;
}

}  // namespace

void registerClass(const std::string& qualifiedName, TBundleClass bundleClass) {
    classRegistry().addOrSetValue(qualifiedName, std::move(bundleClass));
}

std::shared_ptr<IResourceBundle> TRttiResourceBundleLoadingStrategy::getResourceBundle(
    const std::string& qualifiedName) {
    // Working on a copy means a later registration under the same name cannot change the entry
    // while the factory runs.
    TBundleClass bundleClass;
    if (!classRegistry().tryGet(qualifiedName, bundleClass)) {
        throw EResourceBundleException(qualifiedName + " not found");
    }
    if (!bundleClass.isResourceBundle) {
        throw EResourceBundleException(qualifiedName + " is no resource bundle");
    }
    const std::string failed = "failed to create resource bundle " + qualifiedName;
    // Calling an empty std::function would raise std::bad_function_call, so this case is reported
    // directly, with no inner exception.
    if (!bundleClass.create) throw EResourceBundleException(failed);
    try {
        return bundleClass.create();
    } catch (const std::exception&) {
        throw EResourceBundleException(failed, std::current_exception());
    }
}

std::shared_ptr<IResourceBundle> locateResourceBundle(const std::string& qualifiedName) {
    auto bundle = TRttiResourceBundleLoadingStrategy().getResourceBundle(qualifiedName);
    // registerClass accepts any factory, including one that answers null; callers of this function
    // never get a null bundle.
    if (!bundle) throw EMissingResourceException("unknown resource bundle " + qualifiedName);
    return bundle;
}

}  // namespace Quendo::Common::ResourceBundle::Locator
