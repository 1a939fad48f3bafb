/*
 * Converts C++ types to qualified names, and enumeration values and sets to and from text, using
 * positions in a list of names as ordinals. formatSetText and parseSetText are counterparts, the
 * latter finding each name through findEnumerationName. Failures in text are answered by return
 * value, while the last three functions always throw.
 */
#include "framework/serialization/SerializableClass.h"

#include <algorithm>

#include "framework/lang/AsciiText.h"
#include "framework/lang/TypeNames.h"

namespace Quendo::System::Utils::Serialization::SerializableClass::detail {

using Quendo::System::AsciiText::equalsIgnoringAsciiCase;

namespace {

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Without this exit, substr would throw for a text of blanks alone.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The text after the last "::" outside template arguments and parentheses.
std::string lastSegment(const std::string& name) {
    // Depth above 0 hides inner separators: "A::TBox<B::TItem>" gives "TBox<B::TItem>", not
    // "TItem>".
    int nesting = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') {
            ++nesting;
        } else if (c == '>' || c == ')') {
            --nesting;
        } else if (nesting == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

}  // namespace

// The compiler's demangled name ("Quendo::Common::TClass") gives the namespace path.
// Classes of an anonymous namespace or local to a function show parentheses there
// ("(anonymous namespace)::TClass", "f()::TClass").
std::string qualifiedTypeName(const std::type_info& type) {
    const std::string name = TypeNames::demangle(type.name());
    // Any parenthesis in the name drops the whole namespace path, leaving the last segment alone.
    if (name.find('(') != std::string::npos) return lastSegment(name);
    return TypeNames::dottedName(name);
}

// The position found is the ordinal; "RED" matches "Red", and the first match wins.
std::optional<std::size_t> findEnumerationName(std::span<const std::string_view> names,
                                               std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (equalsIgnoringAsciiCase(names[i], name)) return i;
    }
    return std::nullopt;
}

// Sorting a copy makes the text independent of the given order: ordinals 2 and 0 of A, B, C give
// "[A,C]", and none give "[]". Every ordinal must be below names.size(), since it is used
// unchecked.
std::string formatSetText(std::span<const std::string_view> names,
                          const std::vector<std::size_t>& ordinals) {
    std::vector<std::size_t> sorted = ordinals;
    std::sort(sorted.begin(), sorted.end());
    std::string text = "[";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0) text += ',';
        text += names[sorted[i]];
    }
    return text + "]";
}

// The brackets are optional and blanks around names are dropped, so "[A, c]" and "a,C" both give 0
// and 2 for A, B, C. On false, ordinals still holds the names found before the unknown one.
bool parseSetText(std::span<const std::string_view> names, std::string_view text,
                  std::vector<std::size_t>& ordinals) {
    ordinals.clear();
    text = trimSpaces(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = trimSpaces(text.substr(1, text.size() - 2));
    }
    if (text.empty()) return true;
    for (;;) {
        const auto comma = text.find(',');
        // Without a comma, substr takes the whole rest as the last name.
        const auto ordinal = findEnumerationName(names, trimSpaces(text.substr(0, comma)));
        if (!ordinal) return false;
        ordinals.push_back(*ordinal);
        if (comma == std::string_view::npos) return true;
        // After a trailing comma the rest is empty and is looked up as a name too, so "A," fails
        // unless the list has an empty name.
        text = text.substr(comma + 1);
    }
}

void cannotWrite(const std::string& name) {
    throw ESerializationException("Property kann nicht serialisiert werden: " + name);
}

void nestedTooDeeply() {
    throw ESerializationException("objects nested deeper than " +
                                  std::to_string(MAXIMUM_NESTING_DEPTH) + " levels");
}

void cannotRead(const std::string& name) {
    throw ESerializationException("Property kann nicht deserialisiert werden: " + name);
}

}  // namespace Quendo::System::Utils::Serialization::SerializableClass::detail
