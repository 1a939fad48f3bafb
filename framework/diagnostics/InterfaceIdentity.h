#pragma once
// The root of the interfaces that can be looked up at run time (through the service
// locator), and their stable identities.
//
// C++ gives types no portable run-time name, so every interface that is registered
// or resolved by its type says who it is in a specialisation of TInterfaceIdentity,
// written at global scope after the interface:
//
//     template <>
//     struct Quendo::System::TInterfaceIdentity<Quendo::Some::Unit::IThing> {
//         static constexpr std::string_view guid = "{...}";
//         static constexpr std::string_view qualifiedName = "Quendo.Some.Unit.IThing";
//     };
//
// guid is the interface's 128-bit identifier (generic interfaces share one for all
// instantiations, so guid alone does not tell instantiations apart); qualifiedName is
// the full name with "." separators, unique per type. A type without a
// specialisation cannot be used where an identity is needed (compile error), and a
// malformed guid text fails to compile.
//
// typeInfoOf<I>() answers the type identity of I: a pointer to one immutable
// TTypeInfo per interface, equal for every caller in the process, so it can key a
// table. guidOf<I>() answers the interface identity. Both are safe from any thread.
//
// Objects are held by std::shared_ptr; a service is looked up as IInterface and
// turned into the wanted interface with std::dynamic_pointer_cast, which answers an
// empty pointer when the object does not implement it.

#include <string_view>

#include "framework/diagnostics/GUID.h"

namespace Quendo::System {

class IInterface {
public:
    virtual ~IInterface() = default;
};

// The run-time identity of one interface type.
struct TTypeInfo {
    std::string_view qualifiedName;
    TGUID guid;
};
// Absent (null) or the identity of one type.
using PTypeInfo = const TTypeInfo*;

// Specialised per interface as shown above; deliberately left undefined.
template <typename I>
struct TInterfaceIdentity;

namespace detail {
template <typename I>
inline constexpr TTypeInfo typeInfoOf{TInterfaceIdentity<I>::qualifiedName,
                                      TGUID::fromString(TInterfaceIdentity<I>::guid)};
}  // namespace detail

template <typename I>
constexpr PTypeInfo typeInfoOf() noexcept {
    return &detail::typeInfoOf<I>;
}

template <typename I>
constexpr TGUID guidOf() noexcept {
    return detail::typeInfoOf<I>.guid;
}

}  // namespace Quendo::System
