#pragma once
// A set of strings passed around as a shared interface; it lives as long as its
// last holder. Members compare exactly (case-sensitive). No locks: an owner that
// shares it between threads guards it. toArray answers the set's internal order.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Lang::Collections::ManagedSet {

template <typename T = std::string>
class IManagedSet {
public:
    virtual ~IManagedSet() = default;
    virtual bool contains(const T& val) const = 0;
    // Inserts; a member that is already present raises EListError
    // "Duplicates not allowed" and the set is unchanged.
    virtual void add(const T& val) = 0;
    // Removes; a missing member is ignored.
    virtual void remove(const T& val) = 0;
    virtual void clear() = 0;
    virtual std::size_t count() const = 0;
    virtual std::vector<T> toArray() const = 0;
};

template <typename T = std::string>
class TManagedSet final : public IManagedSet<T> {
public:
    using Ref = std::shared_ptr<IManagedSet<T>>;

    TManagedSet() = default;
    // Each element once; repeated elements are skipped.
    explicit TManagedSet(const std::vector<T>& liste) : FInternalSet(liste.begin(), liste.end()) {}

    static Ref Create() { return std::make_shared<TManagedSet>(); }
    static Ref fromArray(const std::vector<T>& arr) { return std::make_shared<TManagedSet>(arr); }

    // New sets; the inputs are not changed. (union_ because union is a keyword.)
    static Ref intersection(const IManagedSet<T>& set1, const IManagedSet<T>& set2);
    static Ref union_(const IManagedSet<T>& set1, const IManagedSet<T>& set2);
    static Ref difference(const IManagedSet<T>& set1, const IManagedSet<T>& set2);
    static bool intersects(const IManagedSet<T>& set1, const IManagedSet<T>& set2);

    bool contains(const T& val) const override { return FInternalSet.contains(val); }
    void add(const T& val) override;
    void remove(const T& val) override { FInternalSet.erase(val); }
    void clear() override { FInternalSet.clear(); }
    std::size_t count() const override { return FInternalSet.size(); }
    std::vector<T> toArray() const override { return {FInternalSet.begin(), FInternalSet.end()}; }

private:
    std::unordered_set<T> FInternalSet;
};

extern template class TManagedSet<std::string>;

}  // namespace Quendo::System::Lang::Collections::ManagedSet
