#pragma once
// A hash map passed around as a shared interface; it lives as long as its last
// holder. No locks: an owner that shares it between threads guards it.
// Enumeration order (keysToArray, valuesToArray) is the map's internal order; both
// arrays of one dictionary, taken without a change in between, are in the same order.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/lang/EqualityComparer.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::System::Lang::Collections::ManagedDictionary {

using Collections::TEqualityComparer;

template <typename K, typename V>
class IManagedDictionary {
public:
    using Map = std::unordered_map<K, V, detail::THashOf<K>, detail::TEqualOf<K>>;

    virtual ~IManagedDictionary() = default;

    // The underlying map for callers that need its own operations; the wrapper
    // keeps ownership, the reference is valid while the wrapper lives.
    virtual Map& getDictionary() = 0;
    virtual void clear() = 0;
    virtual std::size_t size() const = 0;
    // Inserts; an existing key raises EListError "Duplicates not allowed" and
    // leaves the old value.
    virtual void add(const K& key, V value) = 0;
    // Inserts, or replaces the value of an existing key.
    virtual void addOrSetValue(const K& key, V value) = 0;
    // Removes; a missing key is ignored.
    virtual void remove(const K& key) = 0;
    // The value; a missing key raises EListError "Item not found".
    virtual const V& get(const K& key) const = 0;
    virtual bool contains(const K& key) const = 0;
    virtual std::vector<V> valuesToArray() const = 0;
    virtual std::vector<K> keysToArray() const = 0;
};

template <typename K, typename V>
class TManagedDictionary final : public IManagedDictionary<K, V> {
public:
    using Map = typename IManagedDictionary<K, V>::Map;

    explicit TManagedDictionary(const TEqualityComparer<K>& comparer = {})
        : TManagedDictionary(0, comparer) {}
    TManagedDictionary(std::size_t capacity, const TEqualityComparer<K>& comparer)
        : FDictionary(capacity, detail::THashOf<K>{comparer.hash},
                      detail::TEqualOf<K>{comparer.equals}) {}
    // Initial entries from key/value pairs; a repeated key keeps its last value.
    explicit TManagedDictionary(const std::vector<std::pair<K, V>>& collection,
                                const TEqualityComparer<K>& comparer = {})
        : TManagedDictionary(collection.size(), comparer) {
        for (const auto& [key, value] : collection) FDictionary.insert_or_assign(key, value);
    }

    template <typename... Args>
    static std::shared_ptr<IManagedDictionary<K, V>> Create(Args&&... args) {
        return std::make_shared<TManagedDictionary>(std::forward<Args>(args)...);
    }

    Map& getDictionary() override { return FDictionary; }
    void clear() override { FDictionary.clear(); }
    std::size_t size() const override { return FDictionary.size(); }

    void add(const K& key, V value) override {
        if (!FDictionary.try_emplace(key, std::move(value)).second) {
            throw Quendo::System::EListError("Duplicates not allowed");
        }
    }
    void addOrSetValue(const K& key, V value) override {
        FDictionary.insert_or_assign(key, std::move(value));
    }
    void remove(const K& key) override { FDictionary.erase(key); }

    const V& get(const K& key) const override {
        auto it = FDictionary.find(key);
        if (it == FDictionary.end()) throw Quendo::System::EListError("Item not found");
        return it->second;
    }
    bool contains(const K& key) const override { return FDictionary.contains(key); }

    std::vector<V> valuesToArray() const override {
        std::vector<V> values;
        values.reserve(FDictionary.size());
        for (const auto& entry : FDictionary) values.push_back(entry.second);
        return values;
    }
    std::vector<K> keysToArray() const override {
        std::vector<K> keys;
        keys.reserve(FDictionary.size());
        for (const auto& entry : FDictionary) keys.push_back(entry.first);
        return keys;
    }

private:
    Map FDictionary;
};

}  // namespace Quendo::System::Lang::Collections::ManagedDictionary
