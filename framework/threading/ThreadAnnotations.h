#pragma once
// Thread-safety annotations checked by clang's -Wthread-safety analysis.
//
// Locks declare themselves capabilities, their operations say what they acquire
// and release, and fields say which lock guards them (QUENDO_GUARDED_BY). Under
// compilers without the analysis (g++) the macros expand to nothing and serve as
// documentation.

#if defined(__clang__)
#define QUENDO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define QUENDO_THREAD_ANNOTATION(x)
#endif

// On a class: objects of it are locks.
#define QUENDO_CAPABILITY(name) QUENDO_THREAD_ANNOTATION(capability(name))
// On a class: objects of it hold a lock for their lifetime (RAII guards).
#define QUENDO_SCOPED_CAPABILITY QUENDO_THREAD_ANNOTATION(scoped_lockable)

// On a field: read and written only while the given lock is held.
#define QUENDO_GUARDED_BY(x) QUENDO_THREAD_ANNOTATION(guarded_by(x))
// On a pointer field: the pointee is guarded by the given lock.
#define QUENDO_PT_GUARDED_BY(x) QUENDO_THREAD_ANNOTATION(pt_guarded_by(x))

// On a function: the caller must hold (exclusively / shared) or must not hold the lock.
#define QUENDO_REQUIRES(...) QUENDO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define QUENDO_REQUIRES_SHARED(...) \
    QUENDO_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define QUENDO_EXCLUDES(...) QUENDO_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

// On a function: it acquires / releases the lock (no argument: the object itself).
#define QUENDO_ACQUIRE(...) QUENDO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define QUENDO_ACQUIRE_SHARED(...) QUENDO_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define QUENDO_RELEASE(...) QUENDO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define QUENDO_RELEASE_SHARED(...) QUENDO_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
// Releases a hold of either kind (destructors of scoped guards).
#define QUENDO_RELEASE_GENERIC(...) \
    QUENDO_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
// On a function: it acquires the lock when it answers the given value.
#define QUENDO_TRY_ACQUIRE(...) QUENDO_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define QUENDO_TRY_ACQUIRE_SHARED(...) \
    QUENDO_THREAD_ANNOTATION(try_acquire_shared_capability(__VA_ARGS__))

// On a function: its body is not analysed (lock implementations themselves).
#define QUENDO_NO_THREAD_SAFETY_ANALYSIS QUENDO_THREAD_ANNOTATION(no_thread_safety_analysis)
