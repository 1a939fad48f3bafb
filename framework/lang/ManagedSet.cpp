/*
 * Builds the set operations on the interface alone: one input is copied with toArray, the other is
 * probed with contains or copied too, and results go straight into a new set's FInternalSet.
 */
#include "framework/lang/ManagedSet.h"

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Lang::Collections::ManagedSet {

template <typename T>
void TManagedSet<T>::add(const T& val) {
    if (!FInternalSet.insert(val).second) {
        throw Quendo::System::EListError("Duplicates not allowed");
    }
}

template <typename T>
typename TManagedSet<T>::Ref TManagedSet<T>::intersection(const IManagedSet<T>& set1,
                                                          const IManagedSet<T>& set2) {
    auto result = std::make_shared<TManagedSet>();
    for (const auto& member : set1.toArray()) {
        if (set2.contains(member)) result->FInternalSet.insert(member);
    }
    return result;
}

template <typename T>
typename TManagedSet<T>::Ref TManagedSet<T>::union_(const IManagedSet<T>& set1,
                                                    const IManagedSet<T>& set2) {
    auto result = std::make_shared<TManagedSet>(set1.toArray());
    // Plain insert skips shared members, where add would raise: {a, b} and {b, c} give {a, b, c}.
    for (const auto& member : set2.toArray()) result->FInternalSet.insert(member);
    return result;
}

// Argument order matters: {a, b} less {b, c} is {a}, swapped it is {c}.
template <typename T>
typename TManagedSet<T>::Ref TManagedSet<T>::difference(const IManagedSet<T>& set1,
                                                        const IManagedSet<T>& set2) {
    auto result = std::make_shared<TManagedSet>();
    for (const auto& member : set1.toArray()) {
        if (!set2.contains(member)) result->FInternalSet.insert(member);
    }
    return result;
}

template <typename T>
bool TManagedSet<T>::intersects(const IManagedSet<T>& set1, const IManagedSet<T>& set2) {
    // Stops at the first shared member; an empty set1 gives false.
    for (const auto& member : set1.toArray()) {
        if (set2.contains(member)) return true;
    }
    return false;
}

// The member bodies above are visible only here, so another element type needs its own
// instantiation line to link.
template class TManagedSet<std::string>;

}  // namespace Quendo::System::Lang::Collections::ManagedSet
