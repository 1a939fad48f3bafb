#pragma once
// The base of the concrete resource bundles: a lazily loaded table of typed values
// (text or bytes) under upper-cased keys, with optional child bundles that answer
// keys the table does not hold.
//
// A subclass implements loadValues, which fills the table with addValue. The table
// is loaded on the first access (containsKey, getKeys, getString, getBytes). When
// loadValues raises, the exception goes to the caller, what the failed load had
// added is dropped and the bundle stays unloaded: the next access loads again.
// Once loaded, the table is never reloaded.
//
// Keys are upper-cased in ASCII (locale-independent), when stored and when looked
// up; other characters keep their case.
//
// Errors of addValue: an empty key raises EResourceBundleException "key is empty", a
// null value "value is nil". A value added twice under one key replaces the first.
//
// Thread safety: every public operation may be called from any thread. Loading runs
// once, under the bundle's lock (FCS), with a second look at Finitialized after
// taking it; after loading, lookups only read the table. addBundle may only be
// called from the subclass's constructor or from loadValues.

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/security/ResourceBundleCommon.h"
#include "framework/threading/Mutex.h"

namespace Quendo::Common::ResourceBundle::Bundle {

using Common::IResourceBundle;
using Common::TBytes;

class TResourceBundle : public IResourceBundle {
public:
    // A value of the table, which reports its type.
    class IResourceValue {
    public:
        virtual ~IResourceValue() = default;
        // "string" or "TArray<System.Byte>".
        virtual std::string getTypeName() const = 0;
    };
    // One value of type T (std::string or TBytes).
    template <typename T>
    class TResourceValue final : public IResourceValue {
    public:
        explicit TResourceValue(T value) : Fvalue(std::move(value)) {}
        const T& getValue() const noexcept { return Fvalue; }
        std::string getTypeName() const override;

    private:
        T Fvalue;
    };

    bool containsKey(const std::string& key) override;
    std::vector<std::string> getKeys() override;
    std::string getString(const std::string& key) override;
    TBytes getBytes(const std::string& key) override;

protected:
    TResourceBundle() = default;
    TResourceBundle(const TResourceBundle&) = delete;
    TResourceBundle& operator=(const TResourceBundle&) = delete;

    // Fills the table (addValue); runs under the bundle's lock.
    virtual void loadValues() = 0;
    void addValue(const std::string& key, std::shared_ptr<const IResourceValue> value);
    // Appends a child bundle (not null), asked in the order of adding.
    void addBundle(std::shared_ptr<IResourceBundle> child);
    // Loads the table unless it is loaded.
    void ensureLoaded();

private:
    template <typename T>
    T getValue(const std::string& key);

    std::atomic<bool> Finitialized{false};
    // Serialises the one loading of the table.
    Quendo::System::Lang::Synchronization::TMutex FCS;
    std::vector<std::shared_ptr<IResourceBundle>> Fbundles;
    std::unordered_map<std::string, std::shared_ptr<const IResourceValue>> Fvalues;
    std::vector<std::string> FKeyOrder;  // Fvalues' keys in the order first added
};

template <>
std::string TResourceBundle::TResourceValue<std::string>::getTypeName() const;
template <>
std::string TResourceBundle::TResourceValue<TBytes>::getTypeName() const;

}  // namespace Quendo::Common::ResourceBundle::Bundle
