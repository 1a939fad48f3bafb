#pragma once
// Function reference that supplies a value. An empty std::function is a "null"
// reference; operations that must call it raise EArgumentNilException.
#include <functional>

namespace Quendo::System::Lang::Functional::Supplier {
template <typename T>
using ISupplier = std::function<T()>;
}  // namespace Quendo::System::Lang::Functional::Supplier
