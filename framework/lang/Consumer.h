#pragma once
// Function reference that takes a value and returns nothing. An empty
// std::function is a "null" reference.
#include <functional>

namespace Quendo::System::Lang::Functional::Consumer {
template <typename T>
using IConsumer = std::function<void(const T&)>;
}  // namespace Quendo::System::Lang::Functional::Consumer
