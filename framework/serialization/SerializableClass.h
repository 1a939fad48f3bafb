#pragma once
// The description of a serialisable class: its serial version number and its
// properties, each with a key and a way to read and write it.
//
// A class is described once, beside the class, by a free function that the mapper
// finds through argument-dependent lookup:
//
//     class TRegexFilter : public ISerializable {
//     public:
//         const std::string& getRegexPattern() const;
//         void setRegexPattern(const std::string& pattern);
//         ...
//     };
//     inline void describeSerializable(TSerializableClass<TRegexFilter>& c) {
//         c.attribute(SerialVersionUIDAttribute(1412582));
//         c.property("RegexPattern", &TRegexFilter::getRegexPattern,
//                    &TRegexFilter::setRegexPattern);
//         c.property("Count", &TRegexFilter::FCount);  // a public field
//     }
//
// Living outside the class, the description reaches public members only. A property
// is a getter and a setter (member functions or callables) or a public field; passing
// TransientAttribute leaves it out, SerializationAttribute(key) replaces its name as
// its key. inherits<TBase>() adds a described base class's properties after the
// class's own ones. Properties are written and read in that order.
//
// Property types: bool; char (a text of one character, empty for NUL); integers (up
// to 32 bits as 32-bit values, wider ones as 64-bit values); float, double and long
// double (as double); std::string; enumerations and std::set of an enumeration (by
// member name; the names come from a TEnumerationNames specialisation);
// std::shared_ptr<C> (a child object); std::vector of std::string, of an enumeration,
// of integers or double (as the little-endian byte image of the elements) or of
// std::shared_ptr<C> (an object array with absent elements allowed). C must derive
// from ISerializable, have a public parameterless constructor and a description; a
// property whose class lacks either of the first two is left out silently. Any other
// type does not compile.
//
// A value that does not fit (an enumeration value without a name, an unsigned number
// above the signed 64-bit range, a read number outside the property's type, a set
// text naming an unknown member) raises ESerializationException "Property kann nicht
// serialisiert werden: " or "Property kann nicht deserialisiert werden: " followed by
// the property name; the mapper turns it into a failed operation. A description whose
// keys are empty or repeated (compared without regard to ASCII case, as INI keys are)
// raises ESerializationException when it is first used, and so does a graph nested
// deeper than MAXIMUM_NESTING_DEPTH objects (cycles included).
//
// Thread safety: a class's description is built once, on first use, and is immutable
// afterwards; any number of threads may use it.

#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/lang/AsciiText.h"
#include "framework/lang/Exceptions.h"
#include "framework/serialization/ObjectDeserializer.h"
#include "framework/serialization/ObjectSerializer.h"
#include "framework/serialization/SerializationAttributes.h"

namespace Quendo::System::Utils::Serialization::SerializableClass {

using ObjectDeserializer::IObjectDeserializer;
using ObjectSerializer::IObjectSerializer;
using SerializationAttributes::ISerializable;
using SerializationAttributes::SerializationAttribute;
using SerializationAttributes::SerialVersionUIDAttribute;
using SerializationAttributes::TransientAttribute;

QUENDO_DECLARE_EXCEPTION(ESerializationException, Quendo::System::Exception);

// The member names of an enumeration, in ordinal order (ordinals 0 to n-1), matched
// without regard to case when read. Specialise it for every enumeration that a
// property uses, for example at global scope:
//
//     template <>
//     struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
//         eLOG_ROTATION> {
//         static constexpr std::array<std::string_view, 3> NAMES = {
//             "LOG_ROTATION_NONE", "LOG_ROTATION_DAILY", "LOG_ROTATION_MONTHLY"};
//     };
template <typename E>
struct TEnumerationNames;

template <typename E>
concept NamedEnumeration = std::is_enum_v<E> && requires {
    std::span<const std::string_view>(TEnumerationNames<E>::NAMES);
};

// A class that may be the type of an object property or of an array's elements.
template <typename C>
concept SerializableObjectClass =
    std::derived_from<C, ISerializable> && std::default_initializable<C>;

template <typename T>
class TSerializableClass;

namespace detail {

// Object graphs nested deeper than this are neither written nor read: a cyclic graph,
// or a source whose array elements name their ancestors, fails there instead of
// exhausting the stack.
inline constexpr int MAXIMUM_NESTING_DEPTH = 256;

struct TWriteContext {
    IObjectSerializer& serializer;
    int depth = 0;
};

struct TReadContext {
    IObjectDeserializer& deserializer;
    int depth = 0;
};

enum class ePropertyKind {
    BOOLEAN,
    CHARACTER,
    INTEGER,
    INT64,
    FLOAT,
    STRING,
    ENUMERATION,
    SET,
    OBJECT,
    STRING_ARRAY,
    ENUMERATION_ARRAY,
    BYTE_ARRAY,
    OBJECT_ARRAY,
    SKIPPED,  // a class property whose class may not be serialised
    UNSUPPORTED,
};

template <typename V>
struct TSharedPtrOf : std::false_type {};
template <typename C>
struct TSharedPtrOf<std::shared_ptr<C>> : std::true_type {
    using Element = C;
};

template <typename V>
struct TVectorOf : std::false_type {};
template <typename E>
struct TVectorOf<std::vector<E>> : std::true_type {
    using Element = E;
};

template <typename V>
struct TSetOf : std::false_type {};
template <typename E>
struct TSetOf<std::set<E>> : std::true_type {
    using Element = E;
};

// Character types other than char have no text form here; as array elements they
// are numbers.
template <typename V>
constexpr bool isWideCharacter = std::is_same_v<V, wchar_t> || std::is_same_v<V, char8_t> ||
                                 std::is_same_v<V, char16_t> || std::is_same_v<V, char32_t>;

template <typename I>
constexpr bool isByteImageElement =
    (std::is_integral_v<I> && !std::is_same_v<I, bool>) || std::is_same_v<I, double>;

template <typename V>
consteval ePropertyKind propertyKindOf() {
    using enum ePropertyKind;
    if constexpr (std::is_same_v<V, bool>) {
        return BOOLEAN;
    } else if constexpr (std::is_same_v<V, char>) {
        return CHARACTER;
    } else if constexpr (std::is_integral_v<V> && !isWideCharacter<V>) {
        return std::in_range<std::int32_t>(std::numeric_limits<V>::max()) ? INTEGER : INT64;
    } else if constexpr (std::is_floating_point_v<V>) {
        return FLOAT;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return STRING;
    } else if constexpr (std::is_enum_v<V>) {
        return ENUMERATION;
    } else if constexpr (TSetOf<V>::value) {
        return std::is_enum_v<typename TSetOf<V>::Element> ? SET : UNSUPPORTED;
    } else if constexpr (TSharedPtrOf<V>::value) {
        return SerializableObjectClass<typename TSharedPtrOf<V>::Element> ? OBJECT : SKIPPED;
    } else if constexpr (TVectorOf<V>::value) {
        using E = typename TVectorOf<V>::Element;
        if constexpr (std::is_same_v<E, std::string>) {
            return STRING_ARRAY;
        } else if constexpr (std::is_enum_v<E>) {
            return ENUMERATION_ARRAY;
        } else if constexpr (isByteImageElement<E>) {
            return BYTE_ARRAY;
        } else if constexpr (TSharedPtrOf<E>::value) {
            return SerializableObjectClass<typename TSharedPtrOf<E>::Element> ? OBJECT_ARRAY
                                                                              : SKIPPED;
        } else {
            return UNSUPPORTED;
        }
    } else {
        return UNSUPPORTED;
    }
}

template <typename V>
bool writeValue(TWriteContext& context, const std::string& name, const std::string& parentKey,
                const std::string& key, const V& value);
template <typename V>
bool readValue(TReadContext& context, const std::string& name, const std::string& parentKey,
               const std::string& key, std::optional<V>& value);

// The key of a class: the qualified name ("Namespace.Path.TClass") of a class that
// other units can name, else the plain class name (anonymous namespaces, local classes).
std::string qualifiedTypeName(const std::type_info& type);
// The ordinal of the name, compared without regard to ASCII case.
std::optional<std::size_t> findEnumerationName(std::span<const std::string_view> names,
                                               std::string_view name);
// "[A,B]" with the names of the ordinals, in ascending order.
std::string formatSetText(std::span<const std::string_view> names,
                          const std::vector<std::size_t>& ordinals);
// Parses a set text (brackets optional, names separated by commas); false when a name
// is unknown.
bool parseSetText(std::span<const std::string_view> names, std::string_view text,
                  std::vector<std::size_t>& ordinals);

[[noreturn]] void cannotWrite(const std::string& name);
[[noreturn]] void nestedTooDeeply();
[[noreturn]] void cannotRead(const std::string& name);

}  // namespace detail

// One property of a described class: its name, its key and how to write and read it.
template <typename T>
class TSerializableProperty {
public:
    using TWriter =
        std::function<bool(const T&, detail::TWriteContext&, const std::string& parentKey)>;
    using TReader = std::function<bool(T&, detail::TReadContext&, const std::string& parentKey)>;

    TSerializableProperty(std::string name, std::string key, TWriter writer, TReader reader)
        : FName(std::move(name)),
          FKey(std::move(key)),
          FWriter(std::move(writer)),
          FReader(std::move(reader)) {}

    // The same property reached through a derived class.
    template <typename B>
    static TSerializableProperty fromBase(const TSerializableProperty<B>& property) {
        return TSerializableProperty(
            property.getName(), property.getKey(),
            [property](const T& o, detail::TWriteContext& context, const std::string& parentKey) {
                return property.write(o, context, parentKey);
            },
            [property](T& o, detail::TReadContext& context, const std::string& parentKey) {
                return property.read(o, context, parentKey);
            });
    }

    const std::string& getName() const noexcept { return FName; }
    const std::string& getKey() const noexcept { return FKey; }

    // Writes the property's value of o under the object parentKey.
    bool write(const T& o, detail::TWriteContext& context, const std::string& parentKey) const {
        return FWriter(o, context, parentKey);
    }
    // Reads the value under the object parentKey and stores it in o, or leaves o as it
    // is where the value's kind says so (enumerations, child objects).
    bool read(T& o, detail::TReadContext& context, const std::string& parentKey) const {
        return FReader(o, context, parentKey);
    }

private:
    std::string FName;
    std::string FKey;
    TWriter FWriter;
    TReader FReader;
};

template <typename T>
class TSerializableClass {
public:
    // The description of T, built on first use by describeSerializable.
    static const TSerializableClass& get() {
        static const TSerializableClass description = build();
        return description;
    }

    TSerializableClass& attribute(const SerialVersionUIDAttribute& attribute) {
        FSerialVersionUID = attribute.getSerialVersionUID();
        FHasSerialVersionUID = true;
        return *this;
    }

    // A property read with getter(const T&) and written with setter(T&, value).
    template <typename Getter, typename Setter, typename... Attributes>
    requires(!std::is_member_object_pointer_v<Getter> && std::invocable<const Getter&, const T&>)
        TSerializableClass& property(std::string name, Getter getter, Setter setter,
                                     const Attributes&... attributes) {
        static_assert(((std::is_same_v<Attributes, TransientAttribute> ||
                        std::is_same_v<Attributes, SerializationAttribute>)&&...),
                      "a property takes TransientAttribute and SerializationAttribute only");
        if constexpr ((std::is_same_v<Attributes, TransientAttribute> || ...)) {
            return *this;
        } else {
            using V = std::remove_cvref_t<std::invoke_result_t<const Getter&, const T&>>;
            static_assert(std::invocable<const Setter&, T&, V>,
                          "the setter must accept the getter's type");
            constexpr auto kind = detail::propertyKindOf<V>();
            static_assert(kind != detail::ePropertyKind::UNSUPPORTED,
                          "this property type cannot be serialised; mark it transient");
            if constexpr (kind != detail::ePropertyKind::SKIPPED) {
                std::string key = keyOf(name, attributes...);
                FProperties.emplace_back(
                    name, key,
                    [getter, name, key](const T& o, detail::TWriteContext& context,
                                        const std::string& parentKey) {
                        return detail::writeValue<V>(context, name, parentKey, key,
                                                     std::invoke(getter, o));
                    },
                    [setter, name, key](T& o, detail::TReadContext& context,
                                        const std::string& parentKey) {
                        std::optional<V> value;
                        if (!detail::readValue<V>(context, name, parentKey, key, value)) {
                            return false;
                        }
                        if (value) std::invoke(setter, o, std::move(*value));
                        return true;
                    });
            }
            return *this;
        }
    }

    // A public field of T or of one of its bases.
    template <typename V, typename C, typename... Attributes>
    requires(std::derived_from<T, C> && !std::is_function_v<V> &&
             !std::is_const_v<V>) TSerializableClass& property(std::string name, V C::*field,
                                                               const Attributes&... attributes) {
        return property(
            std::move(name), [field](const T& o) -> const V& { return o.*field; },
            [field](T& o, V value) { o.*field = std::move(value); }, attributes...);
    }

    // Adds the properties of the described base class B after the class's own ones.
    template <typename B>
    requires(std::derived_from<T, B> && !std::is_same_v<T, B>) TSerializableClass& inherits() {
        FBases.push_back([](TSerializableClass& self) {
            for (const auto& property : TSerializableClass<B>::get().getProperties()) {
                self.FProperties.push_back(TSerializableProperty<T>::fromBase(property));
            }
        });
        return *this;
    }

    // The class's key where it is the top-level object.
    const std::string& getTypeName() const noexcept { return FTypeName; }
    // The number of SerialVersionUIDAttribute, 0 without it.
    std::int64_t getSerialVersionUID() const noexcept { return FSerialVersionUID; }
    bool hasSerialVersionUID() const noexcept { return FHasSerialVersionUID; }
    const std::vector<TSerializableProperty<T>>& getProperties() const noexcept {
        return FProperties;
    }

private:
    TSerializableClass() : FTypeName(detail::qualifiedTypeName(typeid(T))) {}

    static TSerializableClass build() {
        TSerializableClass description;
        describeSerializable(description);
        for (const auto& addBase : description.FBases) addBase(description);
        description.FBases.clear();
        description.checkKeys();
        return description;
    }

    template <typename... Attributes>
    static std::string keyOf(const std::string& name, const Attributes&... attributes) {
        const std::string* key = nullptr;
        (
            [&] {
                if constexpr (std::is_same_v<Attributes, SerializationAttribute>) {
                    if (key == nullptr) key = &attributes.getKey();
                }
            }(),
            ...);
        return key != nullptr ? *key : name;
    }

    void checkKeys() const {
        for (std::size_t i = 0; i < FProperties.size(); ++i) {
            const std::string& key = FProperties[i].getKey();
            if (key.empty()) {
                throw ESerializationException("empty property key in " + FTypeName);
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (AsciiText::equalsIgnoringAsciiCase(FProperties[j].getKey(), key)) {
                    throw ESerializationException("duplicate property key " + key + " in " +
                                                  FTypeName);
                }
            }
        }
    }

    std::string FTypeName;
    std::int64_t FSerialVersionUID = 0;
    bool FHasSerialVersionUID = false;
    std::vector<TSerializableProperty<T>> FProperties;
    std::vector<std::function<void(TSerializableClass&)>> FBases;
};

namespace detail {

// Raises ESerializationException past the nesting limit, which ends the whole
// operation rather than only the object at the limit.
class TDepthGuard {
public:
    explicit TDepthGuard(int& depth) : FDepth(depth) {
        if (FDepth >= MAXIMUM_NESTING_DEPTH) nestedTooDeeply();
        ++FDepth;
    }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};

// Writes the properties of o, an object announced under uniqueKey.
template <typename C>
bool writeObjectValues(TWriteContext& context, const C& o, const std::string& uniqueKey) {
    const TDepthGuard guard(context.depth);
    for (const auto& property : TSerializableClass<C>::get().getProperties()) {
        if (!property.write(o, context, uniqueKey)) return false;
    }
    return true;
}

// Builds a C from the values of the object uniqueKey; null when a read fails.
template <typename C>
std::shared_ptr<C> readObjectValues(TReadContext& context, const std::string& uniqueKey) {
    const TDepthGuard guard(context.depth);
    auto o = std::make_shared<C>();
    for (const auto& property : TSerializableClass<C>::get().getProperties()) {
        if (!property.read(*o, context, uniqueKey)) return nullptr;
    }
    return o;
}

template <typename T>
bool writeTopLevelObject(IObjectSerializer& serializer, const T& o) {
    const auto& description = TSerializableClass<T>::get();
    const std::string& key = description.getTypeName();
    TWriteContext context{serializer};
    return serializer.serializeObject(key, description.getSerialVersionUID()) &&
           writeObjectValues(context, o, key);
}

template <typename T>
std::shared_ptr<T> readTopLevelObject(IObjectDeserializer& deserializer) {
    const auto& description = TSerializableClass<T>::get();
    const std::string& key = description.getTypeName();
    if (!deserializer.deserializeObject(key, description.getSerialVersionUID())) return nullptr;
    TReadContext context{deserializer};
    return readObjectValues<T>(context, key);
}

template <typename E>
std::span<const std::string_view> enumerationNames() {
    static_assert(NamedEnumeration<E>,
                  "name the enumeration's members with a TEnumerationNames specialisation");
    return std::span<const std::string_view>(TEnumerationNames<E>::NAMES);
}

// The ordinal of value; raises for a value without a name.
template <typename E>
std::size_t enumerationOrdinal(const std::string& name, E value) {
    const auto ordinal = static_cast<std::underlying_type_t<E>>(value);
    if (!std::in_range<std::size_t>(ordinal) ||
        static_cast<std::size_t>(ordinal) >= enumerationNames<E>().size()) {
        cannotWrite(name);
    }
    return static_cast<std::size_t>(ordinal);
}

template <typename E>
std::string enumerationName(const std::string& name, E value) {
    return std::string(enumerationNames<E>()[enumerationOrdinal(name, value)]);
}

template <typename E>
std::optional<E> enumerationValue(std::string_view text) {
    const auto ordinal = findEnumerationName(enumerationNames<E>(), text);
    if (!ordinal) return std::nullopt;
    return static_cast<E>(static_cast<std::underlying_type_t<E>>(*ordinal));
}

// The unsigned integer type holding the bits of an array element.
template <typename I>
struct TElementBits {
    using Type = std::make_unsigned_t<I>;
};
template <>
struct TElementBits<double> {
    using Type = std::uint64_t;
};

template <typename I>
void appendLittleEndian(std::vector<std::uint8_t>& bytes, I value) {
    using U = typename TElementBits<I>::Type;
    auto bits = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(bits & 0xFFU));
        if constexpr (sizeof(U) > 1) bits = static_cast<U>(bits >> 8U);
    }
}

template <typename I>
I fromLittleEndian(const std::uint8_t* bytes) {
    using U = typename TElementBits<I>::Type;
    U bits = 0;
    for (std::size_t i = sizeof(U); i-- > 0;) {
        if constexpr (sizeof(U) > 1) bits = static_cast<U>(bits << 8U);
        bits = static_cast<U>(bits | bytes[i]);
    }
    return std::bit_cast<I>(bits);
}

template <typename V>
bool writeValue(TWriteContext& context, const std::string& name, const std::string& parentKey,
                const std::string& key, const V& value) {
    using enum ePropertyKind;
    IObjectSerializer& serializer = context.serializer;
    constexpr ePropertyKind kind = propertyKindOf<V>();
    if constexpr (kind == BOOLEAN) {
        return serializer.serializeBoolean(parentKey, key, value);
    } else if constexpr (kind == CHARACTER) {
        // NUL, the "no character" value, as the empty text it is read from.
        return serializer.serializeString(parentKey, key,
                                          value == '\0' ? std::string() : std::string(1, value));
    } else if constexpr (kind == INTEGER) {
        return serializer.serializeInteger(parentKey, key, static_cast<std::int32_t>(value));
    } else if constexpr (kind == INT64) {
        if (!std::in_range<std::int64_t>(value)) cannotWrite(name);
        return serializer.serializeInt64(parentKey, key, static_cast<std::int64_t>(value));
    } else if constexpr (kind == FLOAT) {
        return serializer.serializeFloat(parentKey, key, static_cast<double>(value));
    } else if constexpr (kind == STRING) {
        return serializer.serializeString(parentKey, key, value);
    } else if constexpr (kind == ENUMERATION) {
        return serializer.serializeString(parentKey, key, enumerationName(name, value));
    } else if constexpr (kind == SET) {
        using E = typename TSetOf<V>::Element;
        std::vector<std::size_t> ordinals;
        for (const E member : value) ordinals.push_back(enumerationOrdinal(name, member));
        return serializer.serializeString(parentKey, key,
                                          formatSetText(enumerationNames<E>(), ordinals));
    } else if constexpr (kind == OBJECT) {
        using C = typename TSharedPtrOf<V>::Element;
        if (!value) return true;
        const std::string uniqueKey = parentKey + "." + key;
        return serializer.serializeObject(parentKey, uniqueKey,
                                          TSerializableClass<C>::get().getSerialVersionUID()) &&
               writeObjectValues(context, *value, uniqueKey);
    } else if constexpr (kind == STRING_ARRAY) {
        return serializer.serializeStringArray(parentKey, key, value);
    } else if constexpr (kind == ENUMERATION_ARRAY) {
        std::vector<std::string> names;
        names.reserve(value.size());
        for (const auto member : value) names.push_back(enumerationName(name, member));
        return serializer.serializeStringArray(parentKey, key, names);
    } else if constexpr (kind == BYTE_ARRAY) {
        using I = typename TVectorOf<V>::Element;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(value.size() * sizeof(I));
        for (const I element : value) appendLittleEndian(bytes, element);
        return serializer.serializeByteArray(parentKey, key, bytes);
    } else if constexpr (kind == OBJECT_ARRAY) {
        using C = typename TSharedPtrOf<typename TVectorOf<V>::Element>::Element;
        const std::string arrayKey = parentKey + "." + key;
        std::vector<std::string> keys;
        keys.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            keys.push_back(value[i] ? arrayKey + "." + std::to_string(i) : std::string());
        }
        if (!serializer.serializeObjectArray(parentKey, key, keys,
                                             TSerializableClass<C>::get().getSerialVersionUID())) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] && !writeObjectValues(context, *value[i], keys[i])) return false;
        }
        return true;
    }
}

template <typename V>
bool readValue(TReadContext& context, const std::string& name, const std::string& parentKey,
               const std::string& key, std::optional<V>& value) {
    using enum ePropertyKind;
    IObjectDeserializer& deserializer = context.deserializer;
    constexpr ePropertyKind kind = propertyKindOf<V>();
    if constexpr (kind == BOOLEAN) {
        bool read = false;
        if (!deserializer.deserializeBoolean(parentKey, key, read, false)) return false;
        value = read;
    } else if constexpr (kind == CHARACTER) {
        std::string read;
        if (!deserializer.deserializeString(parentKey, key, read, {})) return false;
        if (read.size() > 1) cannotRead(name);
        value = read.empty() ? '\0' : read.front();
    } else if constexpr (kind == INTEGER) {
        std::int32_t read = 0;
        if (!deserializer.deserializeInteger(parentKey, key, read, 0)) return false;
        if (!std::in_range<V>(read)) cannotRead(name);
        value = static_cast<V>(read);
    } else if constexpr (kind == INT64) {
        std::int64_t read = 0;
        if (!deserializer.deserializeInt64(parentKey, key, read, 0)) return false;
        if (!std::in_range<V>(read)) cannotRead(name);
        value = static_cast<V>(read);
    } else if constexpr (kind == FLOAT) {
        double read = 0;
        if (!deserializer.deserializeFloat(parentKey, key, read, 0)) return false;
        if (std::isfinite(read) && (read > static_cast<double>(std::numeric_limits<V>::max()) ||
                                    read < static_cast<double>(std::numeric_limits<V>::lowest()))) {
            cannotRead(name);
        }
        value = static_cast<V>(read);
    } else if constexpr (kind == STRING) {
        std::string read;
        if (!deserializer.deserializeString(parentKey, key, read, {})) return false;
        value = std::move(read);
    } else if constexpr (kind == ENUMERATION) {
        std::string read;
        if (!deserializer.deserializeString(parentKey, key, read, {})) return false;
        value = enumerationValue<V>(read);  // an empty or unknown name keeps the property
    } else if constexpr (kind == SET) {
        using E = typename TSetOf<V>::Element;
        std::string read;
        if (!deserializer.deserializeString(parentKey, key, read, {})) return false;
        std::vector<std::size_t> ordinals;
        if (!parseSetText(enumerationNames<E>(), read, ordinals)) cannotRead(name);
        V members;
        for (const std::size_t ordinal : ordinals) {
            members.insert(static_cast<E>(static_cast<std::underlying_type_t<E>>(ordinal)));
        }
        value = std::move(members);
    } else if constexpr (kind == OBJECT) {
        using C = typename TSharedPtrOf<V>::Element;
        const std::string uniqueKey = parentKey + "." + key;
        // A missing, mismatching or unreadable child keeps the property.
        if (deserializer.deserializeObject(parentKey, uniqueKey,
                                           TSerializableClass<C>::get().getSerialVersionUID())) {
            if (auto child = readObjectValues<C>(context, uniqueKey)) value = std::move(child);
        }
    } else if constexpr (kind == STRING_ARRAY) {
        std::vector<std::string> read;
        if (!deserializer.deserializeStringArray(parentKey, key, read, {})) return false;
        value = std::move(read);
    } else if constexpr (kind == ENUMERATION_ARRAY) {
        using E = typename TVectorOf<V>::Element;
        std::vector<std::string> read;
        if (!deserializer.deserializeStringArray(parentKey, key, read, {})) return false;
        V members;
        members.reserve(read.size());
        for (const auto& text : read) {
            const auto member = enumerationValue<E>(text);
            if (!member) return true;  // an unknown name keeps the property
            members.push_back(*member);
        }
        value = std::move(members);
    } else if constexpr (kind == BYTE_ARRAY) {
        using I = typename TVectorOf<V>::Element;
        std::vector<std::uint8_t> read;
        if (!deserializer.deserializeByteArray(parentKey, key, read, {})) return false;
        if (read.size() % sizeof(I) != 0) return false;
        V elements;
        elements.reserve(read.size() / sizeof(I));
        for (std::size_t i = 0; i < read.size(); i += sizeof(I)) {
            elements.push_back(fromLittleEndian<I>(read.data() + i));
        }
        value = std::move(elements);
    } else if constexpr (kind == OBJECT_ARRAY) {
        using C = typename TSharedPtrOf<typename TVectorOf<V>::Element>::Element;
        std::vector<std::string> keys;
        if (!deserializer.deserializeObjectArray(
                parentKey, key, TSerializableClass<C>::get().getSerialVersionUID(), keys, {})) {
            return false;
        }
        V elements;
        elements.reserve(keys.size());
        for (const auto& elementKey : keys) {
            if (elementKey.empty()) {
                elements.push_back(nullptr);
                continue;
            }
            auto element = readObjectValues<C>(context, elementKey);
            if (!element) return false;
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    }
    return true;
}

}  // namespace detail

}  // namespace Quendo::System::Utils::Serialization::SerializableClass
