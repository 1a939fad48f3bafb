# Build-time tools (tools/) run on the build machine. A native build makes them and
# exports them as host::<name> in KuvoHostTools.cmake of its build folder; a cross
# build imports them from a native build folder, KUVO_HOST_TOOLS_DIR, which needs
# only the tools built:
#   cmake -S . -B build && cmake --build build --target kuvo-url-sign
#   cmake -S . -B build-windows ... -DKUVO_HOST_TOOLS_DIR=$PWD/build
# KUVO_URL_SIGN names the signer for the commands that run it, KUVO_RENDER_ICON the
# SVG renderer (a native build without the wizard has none).
if(CMAKE_CROSSCOMPILING)
  set(KUVO_HOST_TOOLS_DIR "" CACHE PATH "Native build folder whose tools a cross build runs")
  if(NOT EXISTS "${KUVO_HOST_TOOLS_DIR}/KuvoHostTools.cmake")
    message(FATAL_ERROR "A cross build needs KUVO_HOST_TOOLS_DIR, a configured native build "
                        "folder (its KuvoHostTools.cmake is missing: '${KUVO_HOST_TOOLS_DIR}')")
  endif()
  include("${KUVO_HOST_TOOLS_DIR}/KuvoHostTools.cmake")
  set(KUVO_URL_SIGN host::kuvo-url-sign)
  set(KUVO_RENDER_ICON host::kuvo-render-icon)
else()
  set(KUVO_URL_SIGN kuvo-url-sign)
  set(KUVO_RENDER_ICON kuvo-render-icon)
endif()
