# Warning set for the project's own targets.
function(kuvo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                         -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  # clang checks the thread-safety annotations (framework/threading/ThreadAnnotations.h);
  # a finding always fails the build.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wthread-safety -Werror=thread-safety)
  endif()
  if(KUVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # At -O3 g++ 12 warns falsely inside libstdc++ (-Wrestrict in std::string's
    # concatenation, GCC bug 105651; -Warray-bounds in std::vector's growth path
    # after a shrinking resize; -Wmaybe-uninitialized on the value of an engaged
    # std::optional, GCC bug 80635): shown, but not fatal in Release builds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE
                             $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=array-bounds
                             -Wno-error=maybe-uninitialized>)
    endif()
  endif()
endfunction()

# g++ 12 loses the system-header state of the headers it reads from a precompiled
# header, and then reports its false -Wrestrict, -Warray-bounds and
# -Wstringop-overflow findings inside libstdc++ (see above) at every optimisation
# level: a target on a precompiled header shows them without failing.
function(kuvo_precompiled_header_warnings target)
  if(KUVO_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=array-bounds
                           -Wno-error=stringop-overflow)
  endif()
endfunction()
