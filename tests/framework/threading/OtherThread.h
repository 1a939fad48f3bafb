#pragma once
// Runs a function on a thread of its own and waits for that thread to end.

#include <thread>
#include <type_traits>

namespace Quendo::Tests {

// f's result (f must not return void).
template <typename F>
auto onOtherThread(F f) {
    std::invoke_result_t<F> result{};
    std::thread([&] { result = f(); }).join();
    return result;
}

}  // namespace Quendo::Tests
