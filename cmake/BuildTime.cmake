# Settings that make the test stages' builds (scripts/test) cheaper without
# changing what is built or tested.
#
# KUVO_LINKER: the linker g++ calls (-fuse-ld=), e.g. lld, which links the many test
# programs with their debug information faster than ld.bfd. Empty: the compiler's
# own.
set(KUVO_LINKER "" CACHE STRING "Linker for -fuse-ld= (e.g. lld); empty: the compiler's default")
if(KUVO_LINKER)
  add_link_options(-fuse-ld=${KUVO_LINKER})
endif()

# KUVO_PRECOMPILE_HEADERS: the tests compile GoogleTest and GoogleMock, the wizard
# and its tests Qt's headers, once per build instead of once per source. With
# ccache, the compiler cache needs CCACHE_SLOPPINESS=pch_defines,time_macros
# (scripts/test sets it) to cache what uses a precompiled header.
option(KUVO_PRECOMPILE_HEADERS "Precompile the GoogleTest and Qt headers" OFF)
