# Runs a Qt Test program under wine and prints its report. Qt Test on Windows
# sends a report meant for stdout to the debugger when no console is attached,
# as under wine in ctest, so the report goes to a file and is printed from there.
#   cmake -DEMULATOR=<wine> -DPROGRAM=<test.exe> -DREPORT=<file> -P run-under-wine.cmake
file(REMOVE "${REPORT}")
execute_process(COMMAND "${EMULATOR}" "${PROGRAM}" -o "${REPORT},txt" RESULT_VARIABLE result)
if(EXISTS "${REPORT}")
  file(READ "${REPORT}" report)
  message("${report}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
