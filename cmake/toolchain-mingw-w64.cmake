# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix,
# posix threads):
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
#     -DKUVO_WINDOWS_DEPS=$(scripts/windows-dependencies --print-prefix)
#
# KUVO_WINDOWS_DEPS is the prefix into which scripts/windows-dependencies installs
# the libraries it builds for Windows (GoogleTest, PCRE2, pugixml,
# nlohmann-json); without it the toolchain asks the script for it. find_package,
# find_library and pkg-config look only there and in the toolchain's own folder
# (/usr/x86_64-w64-mingw32, with zlib from libz-mingw-w64-dev), never in the host's.
#
# KUVO_WINDOWS_QT is the prefix of the Qt that scripts/windows-qt builds; without it
# the toolchain asks the script, and takes its prefix when that Qt is complete. Qt's
# tools (moc, uic, rcc) are the host's of the same version (QT_HOST_PATH=/usr).
#
# The C and C++ run-times and winpthread are linked statically, so the programs
# import only system DLLs. Build-time tools run on the host: see tools/README.md.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KUVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KUVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KUVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KUVO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KUVO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KUVO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT KUVO_WINDOWS_DEPS AND DEFINED ENV{KUVO_WINDOWS_DEPS})
  set(KUVO_WINDOWS_DEPS $ENV{KUVO_WINDOWS_DEPS})
endif()
if(NOT KUVO_WINDOWS_DEPS)
  execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-dependencies --print-prefix
    OUTPUT_VARIABLE KUVO_WINDOWS_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE deps_result)
  if(NOT deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/windows-dependencies --print-prefix failed")
  endif()
endif()
set(KUVO_WINDOWS_DEPS ${KUVO_WINDOWS_DEPS} CACHE PATH
    "Prefix of the libraries built for Windows by scripts/windows-dependencies")
# try_compile runs this file again in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KUVO_WINDOWS_DEPS)

if(NOT KUVO_WINDOWS_QT AND DEFINED ENV{KUVO_WINDOWS_QT})
  set(KUVO_WINDOWS_QT $ENV{KUVO_WINDOWS_QT})
endif()
if(NOT KUVO_WINDOWS_QT)
  execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt --print-prefix
    OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE qt_result)
  if(qt_result EQUAL 0 AND EXISTS "${qt_prefix}/.complete")
    set(KUVO_WINDOWS_QT ${qt_prefix})
  endif()
endif()
set(KUVO_WINDOWS_QT "${KUVO_WINDOWS_QT}" CACHE PATH
    "Prefix of the Qt built for Windows by scripts/windows-qt (empty: no wizard)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KUVO_WINDOWS_QT)
if(KUVO_WINDOWS_QT)
  set(QT_HOST_PATH /usr CACHE PATH "")
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
                  OUTPUT_VARIABLE host_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake CACHE PATH "")
endif()

set(CMAKE_FIND_ROOT_PATH ${KUVO_WINDOWS_DEPS} ${KUVO_WINDOWS_QT} /usr/${KUVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads only the Windows libraries' files, and the static link lines.
set(ENV{PKG_CONFIG_LIBDIR} ${KUVO_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Tests run under wine: ctest starts every cross-built program through it, by a
# script that starts a program again that wine ended before it ran.
find_program(KUVO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KUVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
endif()
