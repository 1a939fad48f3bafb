# kuvo_install_stripped(TARGET COMPONENT)
#
# Installs the program TARGET into bin/ of COMPONENT stripped, and its debug
# information into COMPONENT-debug as lib/debug/.build-id/XX/REST.debug, named
# after its build id, where Debian's -dbgsym packages put it and where the stack
# traces look for a stripped program's debug information. Installing both (as
# `cmake --install` does) gives the stack traces of the installed program their
# routines, files and lines; the package of COMPONENT alone gives the small program.
#
# objcopy keeps the compressed debug sections compressed, and --strip-unneeded
# keeps the build-id note the lookup needs.
function(kuvo_install_stripped target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-unneeded \"${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
  install(CODE "
    set(program \"$<TARGET_FILE:${target}>\")
    execute_process(COMMAND \"${CMAKE_READELF}\" -n \"\${program}\" OUTPUT_VARIABLE notes
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT notes MATCHES \"Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)\")
      message(FATAL_ERROR \"\${program} has no build id to name its debug information by\")
    endif()
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/\${CMAKE_MATCH_1}\")
    set(debug \"\${folder}/\${CMAKE_MATCH_2}.debug\")
    message(STATUS \"Installing: \${debug}\")
    file(MAKE_DIRECTORY \"\${folder}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${program}\" \"\${debug}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD \"\${debug}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
    COMPONENT ${component}-debug)
endfunction()
