#pragma once
// One object of type T per thread, made on the thread's first use and destroyed
// when the thread ends (the main thread's lives until the process ends).
//
// Use it instead of a thread_local object whose destructor matters: mingw-w64's
// emulated TLS frees a thread's thread_local storage before it runs the destructors
// of the objects in it, so such a destructor would read freed memory on Windows.
// Here thread_local holds only a pointer, and a thread key's destructor (which is
// handed the pointer) deletes the object.
//
// There is one object per type and thread: give each use a type of its own.
//
// Thread safety: each thread reaches only its own object.

#include <new>

#include "platform/ThreadLocalKey.h"

namespace Quendo::Platform {

template <typename T>
T& perThreadObject() {
    static const TThreadKey key = [] {
        TThreadKey made = INVALID_THREAD_KEY;
        if (allocateThreadKey(made, [](void* value) { delete static_cast<T*>(value); }) != 0) {
            throw std::bad_alloc();
        }
        return made;
    }();
    thread_local T* object = nullptr;
    if (object == nullptr) {
        T* made = new T();
        if (setThreadKeyValue(key, made) != 0) {
            delete made;
            throw std::bad_alloc();
        }
        object = made;
    }
    return *object;
}

}  // namespace Quendo::Platform
