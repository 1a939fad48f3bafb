#pragma once
// Key equality for the managed collections. An empty comparer (both functions
// unset) means the default equality and hash of the key type; for strings that is
// exact, case-sensitive comparison. A comparer must set both functions or none,
// and keys that compare equal must hash equally.

#include <cstddef>
#include <functional>

namespace Quendo::System::Lang::Collections {

template <typename K>
struct TEqualityComparer {
    std::function<bool(const K&, const K&)> equals;
    std::function<std::size_t(const K&)> hash;
};

namespace detail {
template <typename K>
struct THashOf {
    std::function<std::size_t(const K&)> fn;
    std::size_t operator()(const K& key) const { return fn ? fn(key) : std::hash<K>{}(key); }
};
template <typename K>
struct TEqualOf {
    std::function<bool(const K&, const K&)> fn;
    bool operator()(const K& a, const K& b) const { return fn ? fn(a, b) : a == b; }
};
}  // namespace detail

}  // namespace Quendo::System::Lang::Collections
