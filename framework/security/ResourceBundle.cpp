/*
 * Fills a table of typed values on first use and from then on only reads it. Each lookup first
 * makes sure the table is loaded, searches it under the upper-cased key and turns to the children
 * for a key it lacks. The table, its key order and the child list are written without taking a
 * lock in the adding methods, which rely on running during construction or inside the load.
 */
#include "framework/security/ResourceBundle.h"

#include "framework/lang/AsciiText.h"

namespace Quendo::Common::ResourceBundle::Bundle {

namespace {

using Common::EMissingResourceException;
using Common::EResourceBundleException;
using Common::EResourceTypeMismatch;

// Maps the value type to the matching getter of the interface, since a virtual method cannot be a
// template.
template <typename T>
T askChild(IResourceBundle& child, const std::string& key);
template <>
std::string askChild<std::string>(IResourceBundle& child, const std::string& key) {
    return child.getString(key);
}
template <>
TBytes askChild<TBytes>(IResourceBundle& child, const std::string& key) {
    return child.getBytes(key);
}

}  // namespace

template <>
std::string TResourceBundle::TResourceValue<std::string>::getTypeName() const {
    return "string";
}

template <>
std::string TResourceBundle::TResourceValue<TBytes>::getTypeName() const {
    return "TArray<System.Byte>";
}

// loadValues must not query its own bundle: Finitialized is still false then, so the lookup would
// come back here instead of reading the table.
void TResourceBundle::ensureLoaded() {
    if (Finitialized.load(std::memory_order_acquire)) return;
    const Quendo::System::Lang::Synchronization::TMutexGuard hold(FCS);
    // Another thread may have finished the load while this one waited. Relaxed is enough under the
    // lock; the check before it needs acquire to pair with the release store below.
    if (Finitialized.load(std::memory_order_relaxed)) return;
    const std::size_t children = Fbundles.size();
    try {
        loadValues();
    } catch (...) {
        Fvalues.clear();
        FKeyOrder.clear();
        // Keeps the children added before the load and drops those the failed load appended, so a
        // retry does not add them twice: 2 before and 3 after is cut back to 2.
        Fbundles.resize(children);
        throw;
    }
    Finitialized.store(true, std::memory_order_release);
}

void TResourceBundle::addValue(const std::string& key,
                               std::shared_ptr<const IResourceValue> value) {
    if (key.empty()) throw EResourceBundleException("key is empty");
    if (!value) throw EResourceBundleException("value is nil");
    std::string upper = Quendo::System::AsciiText::upperAsciiText(key);
    // The key is copied, not moved, because the next line still needs it. Adding "a", "b", "A"
    // leaves the order A, B, with the last value under A.
    const auto [it, added] = Fvalues.insert_or_assign(upper, std::move(value));
    if (added) FKeyOrder.push_back(std::move(upper));
}

void TResourceBundle::addBundle(std::shared_ptr<IResourceBundle> child) {
    if (!child) throw EResourceBundleException("bundle is nil");
    Fbundles.push_back(std::move(child));
}

bool TResourceBundle::containsKey(const std::string& key) {
    ensureLoaded();
    return Fvalues.contains(Quendo::System::AsciiText::upperAsciiText(key));
}

std::vector<std::string> TResourceBundle::getKeys() {
    ensureLoaded();
    std::vector<std::string> keys = FKeyOrder;
    for (const auto& child : Fbundles) {
        const std::vector<std::string> childKeys = child->getKeys();
        keys.insert(keys.end(), childKeys.begin(), childKeys.end());
    }
    return keys;
}

template <typename T>
T TResourceBundle::getValue(const std::string& key) {
    ensureLoaded();
    const auto it = Fvalues.find(Quendo::System::AsciiText::upperAsciiText(key));
    if (it != Fvalues.end()) {
        // A key found here settles the lookup: a value of the other type raises, even if a child
        // holds the key with the wanted type.
        const auto* typed = dynamic_cast<const TResourceValue<T>*>(it->second.get());
        if (typed == nullptr) {
            throw EResourceTypeMismatch(key + " is not from type " +
                                        TResourceValue<T>(T{}).getTypeName());
        }
        return typed->getValue();
    }
    // containsKey covers just the child's own table, so the search goes one level down.
    for (const auto& child : Fbundles) {
        if (child->containsKey(key)) return askChild<T>(*child, key);
    }
    throw EMissingResourceException("unknown resource value " + key);
}

std::string TResourceBundle::getString(const std::string& key) {
    return getValue<std::string>(key);
}

TBytes TResourceBundle::getBytes(const std::string& key) {
    return getValue<TBytes>(key);
}

}  // namespace Quendo::Common::ResourceBundle::Bundle
