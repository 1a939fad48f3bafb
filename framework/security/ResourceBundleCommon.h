#pragma once
// Resource bundles: named, lazily loaded tables of typed values looked up by text
// key, the keys compared without regard to (ASCII) letter case. This unit holds the
// interfaces and the exceptions; TResourceBundle (ResourceBundle.h) is the base of
// the concrete bundles, and locateResourceBundle (ResourceBundleLocator.h) finds
// a bundle class by its qualified name.
//
// Bundles are held by std::shared_ptr. Thread safety: see TResourceBundle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::Common::ResourceBundle::Common {

QUENDO_DECLARE_EXCEPTION(EResourceBundleException, Quendo::System::Exception);
QUENDO_DECLARE_EXCEPTION(EMissingResourceException, EResourceBundleException);
QUENDO_DECLARE_EXCEPTION(EResourceTypeMismatch, EResourceBundleException);

using TBytes = std::vector<std::uint8_t>;

class IResourceBundle {
public:
    virtual ~IResourceBundle() = default;
    // Whether this bundle's own table holds key (children are not asked).
    virtual bool containsKey(const std::string& key) = 0;
    // This bundle's keys (upper-cased, in the order they were first added), then
    // the keys of each child in list order.
    virtual std::vector<std::string> getKeys() = 0;
    // The value under key, from this bundle or else from the first child that
    // holds the key. EMissingResourceException "unknown resource value %s" when
    // none does; EResourceTypeMismatch "%s is not from type %s" when the value has
    // the other type ("string" or "TArray<System.Byte>"); %s is the key as given.
    // Whatever loading the table raises passes through.
    virtual std::string getString(const std::string& key) = 0;
    virtual TBytes getBytes(const std::string& key) = 0;
};

class IResourceBundleLoadingStrategy {
public:
    virtual ~IResourceBundleLoadingStrategy() = default;
    // A new bundle of the class named qualifiedName, or null.
    virtual std::shared_ptr<IResourceBundle> getResourceBundle(
        const std::string& qualifiedName) = 0;
};

}  // namespace Quendo::Common::ResourceBundle::Common
