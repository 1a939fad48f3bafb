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
  endif()
endfunction()
