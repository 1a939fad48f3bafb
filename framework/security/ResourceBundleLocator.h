#pragma once
// Finding a resource bundle class by its fully qualified name ("namespace path"
// + "." + class name, with "." separators) and making a new bundle of it.
//
// C++ keeps no run-time list of classes, so each class that may be looked up by
// name registers itself once, beside its definition, with a namespace-scope
//     const TClassRegistration<TMyBundle> registration("Quendo.Some.Unit.TMyBundle");
// (the program must link that object file: see the library's link options).
//
// TRttiResourceBundleLoadingStrategy::getResourceBundle raises
// EResourceBundleException:
//   "%s not found"                        no class registered under the name
//   "%s is no resource bundle"            the class does not derive from TResourceBundle
//   "failed to create resource bundle %s" the class has no public parameterless
//                                         constructor, or constructing raised (the
//                                         error attached as inner exception)
// locateResourceBundle answers getResourceBundle's new bundle for the name; a
// strategy that answers none raises EMissingResourceException
// "unknown resource bundle %s". Every call makes a new bundle object.
//
// Thread safety: registration and lookup may run on any thread at any time; the
// registry is a copy-on-write map.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/security/ResourceBundle.h"

namespace Quendo::Common::ResourceBundle::Locator {

using Bundle::TResourceBundle;
using Common::IResourceBundle;
using Common::IResourceBundleLoadingStrategy;

// What the locator knows of a registered class.
struct TBundleClass {
    bool isResourceBundle = false;
    // A new instance through the parameterless constructor; empty when there is none.
    std::function<std::shared_ptr<IResourceBundle>()> create;
};

// Registers a class under qualifiedName; a later registration under the same name
// replaces the earlier one.
void registerClass(const std::string& qualifiedName, TBundleClass bundleClass);

template <typename T>
class TClassRegistration {
public:
    explicit TClassRegistration(const std::string& qualifiedName) {
        TBundleClass bundleClass;
        if constexpr (std::is_base_of_v<TResourceBundle, T>) {
            bundleClass.isResourceBundle = true;
            if constexpr (std::is_default_constructible_v<T>) {
                bundleClass.create = [] {
                    return std::shared_ptr<IResourceBundle>(std::make_shared<T>());
                };
            }
        }
        registerClass(qualifiedName, std::move(bundleClass));
    }
};

class TRttiResourceBundleLoadingStrategy final : public IResourceBundleLoadingStrategy {
public:
    std::shared_ptr<IResourceBundle> getResourceBundle(const std::string& qualifiedName) override;
};

std::shared_ptr<IResourceBundle> locateResourceBundle(const std::string& qualifiedName);

}  // namespace Quendo::Common::ResourceBundle::Locator
