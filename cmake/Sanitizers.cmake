# KUVO_SANITIZE=address builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, KUVO_SANITIZE=thread with ThreadSanitizer.
# KUVO_FUZZ builds everything for libFuzzer, with ASan and UBSan.
if(KUVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KUVO_FUZZ needs clang (CXX=clang++)")
  endif()
  if(NOT KUVO_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KUVO_FUZZ brings its own sanitizers; leave KUVO_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The sanitizer builds compile at -O1 with line tables only (-g1): the sanitizers'
# reports and the stack traces keep their functions, files and lines, and the
# build takes less than half the time of -O2 -g.
if(KUVO_SANITIZE STREQUAL "address" OR KUVO_SANITIZE STREQUAL "thread")
  add_compile_options(-O1 -g1)
endif()
if(KUVO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KUVO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # g++ warns that ThreadSanitizer does not model std::atomic_thread_fence. The
  # fences (calculation/PublishedProgress.h) only order accesses to atomics, on
  # which the sanitizer never reports, so it misses nothing there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-tsan)
  endif()
  add_link_options(-fsanitize=thread)
elseif(NOT KUVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KUVO_SANITIZE must be empty, 'address' or 'thread', not '${KUVO_SANITIZE}'")
endif()
