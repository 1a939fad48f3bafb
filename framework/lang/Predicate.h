#pragma once
// Function reference that answers a question about a value. An empty
// std::function is a "null" reference.
#include <functional>

namespace Quendo::System::Lang::Functional::Predicate {
template <typename T>
using IPredicate = std::function<bool(const T&)>;
}  // namespace Quendo::System::Lang::Functional::Predicate
