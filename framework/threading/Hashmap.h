#pragma once
// A copy-on-write hash map for tables that are read very often from several threads
// and written rarely (registries filled at start-up or on first use of a key).
//
// Every write copies the whole current snapshot, changes the copy and publishes it;
// a published snapshot is never changed again. Every read takes the current snapshot
// once and works on it without a lock, so one read sees either the whole state
// before a write or the whole state after it. Two separate reads may see different
// snapshots: "look up, then add when absent" is not atomic, and a caller that needs
// it takes its own lock around both calls and looks up again under it.
//
// Ownership: the map owns copies of its keys and values; readers receive copies.
// Errors: add of a present key raises EListError "Duplicates not allowed" and
// publishes nothing. An exception from a key's hash, comparer or copy leaves the
// published snapshot unchanged.
//
// Thread safety: every operation may be called from any thread at any time.
// FMutex serialises writers; readers never take it. FMap (the snapshot holder) has
// its own short lock, always taken after FMutex. While FMutex is held a write calls
// no user code but the comparer, the hash and the copying of keys and values; the
// snapshot it replaces is let go after FMutex, so the last reference to a removed
// value is dropped outside the lock. The comparer and hash are called from several
// threads at once and must not write to this map.
//
// Costs: a write copies the table (linear in its size); a read copies one reference
// under a shared hold and looks up.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/lang/EqualityComparer.h"
#include "framework/lang/Exceptions.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/InterfaceReference.h"

namespace Quendo::System::Threading::COW::Hashmap {

using Lang::Collections::TEqualityComparer;

template <typename K, typename V>
class ICOWHashmap {
public:
    virtual ~ICOWHashmap() = default;

    // Publishes an empty map that keeps the comparer.
    virtual void clear() = 0;
    virtual std::size_t size() const = 0;
    // Inserts; a present key raises EListError "Duplicates not allowed".
    virtual void add(const K& key, V value) = 0;
    // Inserts, or replaces the value of a present key.
    virtual void addOrSetValue(const K& key, V value) = 0;
    // Removes; an absent key is no error.
    virtual void remove(const K& key) = 0;
    // The value, or the default of V (an empty reference for shared interfaces and
    // functions, null for pointers) when the key is absent.
    virtual V get(const K& key) const = 0;
    // Sets value to the default of V, then answers true and the value when present.
    virtual bool tryGet(const K& key, V& value) const = 0;
    virtual bool contains(const K& key) const = 0;
    // The values / keys of one snapshot in the table's enumeration order.
    virtual std::vector<V> valuesToArray() const = 0;
    virtual std::vector<K> keysToArray() const = 0;
};

template <typename K, typename V>
class TCOWHashmap final : public ICOWHashmap<K, V> {
public:
    // An empty comparer means the default equality and hash of K (exact,
    // case-sensitive comparison for strings).
    explicit TCOWHashmap(const TEqualityComparer<K>& comparer = {}) : TCOWHashmap(0, comparer) {}
    TCOWHashmap(std::size_t capacity, const TEqualityComparer<K>& comparer)
        : FMap(std::make_shared<const TWrappedMap>(newMap(capacity, comparer))) {}
    // Initial entries from key/value pairs; a repeated key keeps its last value.
    explicit TCOWHashmap(const std::vector<std::pair<K, V>>& collection,
                         const TEqualityComparer<K>& comparer = {})
        : FMap(std::make_shared<const TWrappedMap>(filledMap(collection, comparer))) {}

    template <typename... Args>
    static std::shared_ptr<ICOWHashmap<K, V>> Create(Args&&... args) {
        return std::make_shared<TCOWHashmap>(std::forward<Args>(args)...);
    }

    void clear() override {
        write([](TWrappedMap& map) { map.clear(); });
    }
    std::size_t size() const override { return FMap.getValue()->size(); }

    void add(const K& key, V value) override {
        write([&](TWrappedMap& map) {
            if (!map.try_emplace(key, std::move(value)).second) {
                throw Quendo::System::EListError("Duplicates not allowed");
            }
        });
    }
    void addOrSetValue(const K& key, V value) override {
        write([&](TWrappedMap& map) { map.insert_or_assign(key, std::move(value)); });
    }
    void remove(const K& key) override {
        write([&](TWrappedMap& map) { map.erase(key); });
    }

    V get(const K& key) const override {
        const auto snapshot = FMap.getValue();
        const auto it = snapshot->find(key);
        return it == snapshot->end() ? V{} : it->second;
    }
    bool tryGet(const K& key, V& value) const override {
        value = V{};
        const auto snapshot = FMap.getValue();
        const auto it = snapshot->find(key);
        if (it == snapshot->end()) return false;
        value = it->second;
        return true;
    }
    bool contains(const K& key) const override { return FMap.getValue()->contains(key); }

    std::vector<V> valuesToArray() const override {
        const auto snapshot = FMap.getValue();
        std::vector<V> values;
        values.reserve(snapshot->size());
        for (const auto& entry : *snapshot) values.push_back(entry.second);
        return values;
    }
    std::vector<K> keysToArray() const override {
        const auto snapshot = FMap.getValue();
        std::vector<K> keys;
        keys.reserve(snapshot->size());
        for (const auto& entry : *snapshot) keys.push_back(entry.first);
        return keys;
    }

private:
    // One snapshot. The table carries the comparer in its hash and equality
    // functions, so every copy of it keeps the comparer.
    using TWrappedMap = std::unordered_map<K, V, Lang::Collections::detail::THashOf<K>,
                                           Lang::Collections::detail::TEqualOf<K>>;
    using TMutex = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
    using TGuard = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

    static TWrappedMap newMap(std::size_t capacity, const TEqualityComparer<K>& comparer) {
        return TWrappedMap(capacity, Lang::Collections::detail::THashOf<K>{comparer.hash},
                           Lang::Collections::detail::TEqualOf<K>{comparer.equals});
    }
    static TWrappedMap filledMap(const std::vector<std::pair<K, V>>& collection,
                                 const TEqualityComparer<K>& comparer) {
        TWrappedMap map = newMap(collection.size(), comparer);
        for (const auto& [key, value] : collection) map.insert_or_assign(key, value);
        return map;
    }

    // Copies the current snapshot, applies change to the copy and publishes it.
    // When change throws, nothing is published.
    template <typename Change>
    void write(Change&& change) {
        std::shared_ptr<const TWrappedMap> previous;  // released after FMutex
        TGuard hold(FMutex);
        previous = FMap.getValue();
        auto next = std::make_shared<TWrappedMap>(*previous);
        change(*next);
        FMap.setValue(std::move(next));
    }

    TMutex FMutex;
    Lang::Synchronization::InterfaceReference::TSynchronizedInterfaceRef<const TWrappedMap> FMap;
};

}  // namespace Quendo::System::Threading::COW::Hashmap
