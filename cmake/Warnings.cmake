# Warning set for the project's own targets.
function(kuvo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                         -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  if(KUVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
