# The wizard on Windows: a GUI program with its icon, version information and
# manifest, and beside it what Qt needs at run time: its DLLs and zlib's, the platform and
# style plugins in their folders, and Qt's German texts. The build folder's bin/
# gets the same, so that the program and its tests run there (under wine).
set_target_properties(KuvoOnlineCheck PROPERTIES WIN32_EXECUTABLE ON)

set(KUVO_ICON_ICO ${CMAKE_CURRENT_BINARY_DIR}/KuvoOnlineCheck.ico)
add_custom_command(
  OUTPUT ${KUVO_ICON_ICO}
  COMMAND ${KUVO_RENDER_ICON} --ico ${CMAKE_CURRENT_SOURCE_DIR}/images/app-icon.svg ${KUVO_ICON_ICO}
  DEPENDS images/app-icon.svg
  COMMENT "Rendering the wizard's Windows icon"
  VERBATIM)
set(KUVO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/KuvoOnlineCheck.manifest)
configure_file(windows/KuvoOnlineCheck.manifest.in ${KUVO_MANIFEST} @ONLY)
configure_file(windows/KuvoOnlineCheck.rc.in ${CMAKE_CURRENT_BINARY_DIR}/KuvoOnlineCheck.rc @ONLY)
target_sources(KuvoOnlineCheck PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/KuvoOnlineCheck.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/KuvoOnlineCheck.rc PROPERTIES
                            OBJECT_DEPENDS "${KUVO_ICON_ICO};${KUVO_MANIFEST}")

# Qt's German catalogue comes from the host's qt6-translations-l10n.
find_file(KUVO_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
# Qt takes zlib from the tool chain (libz-mingw-w64) as a DLL.
find_file(KUVO_ZLIB_DLL zlib1.dll PATHS /usr/${KUVO_MINGW_TRIPLET}/lib /usr/${KUVO_MINGW_TRIPLET}/bin
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(qt_platform Qt6::QWindowsIntegrationPlugin)
set(qt_style Qt6::QWindowsVistaStylePlugin)
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(copy_commands)
foreach(library IN LISTS qt_libraries)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       $<TARGET_FILE:${library}> ${bin}/)
endforeach()
add_custom_target(kuvo-qt-runtime ALL
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${qt_platform}> ${bin}/platforms/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${qt_style}> ${bin}/styles/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KUVO_QTBASE_DE} ${KUVO_ZLIB_DLL} ${bin}/
  COMMENT "Putting Qt's DLLs, plugins and German texts beside the programs"
  VERBATIM)
add_dependencies(KuvoOnlineCheck kuvo-qt-runtime)

# Component "wizard": one folder, as the installer and the zip lay it out.
install(TARGETS KuvoOnlineCheck RUNTIME DESTINATION . COMPONENT wizard)
foreach(library IN LISTS qt_libraries)
  install(FILES $<TARGET_FILE:${library}> DESTINATION . COMPONENT wizard)
endforeach()
install(FILES $<TARGET_FILE:${qt_platform}> DESTINATION platforms COMPONENT wizard)
install(FILES $<TARGET_FILE:${qt_style}> DESTINATION styles COMPONENT wizard)
install(FILES ${KUVO_QTBASE_DE} ${KUVO_ZLIB_DLL} DESTINATION . COMPONENT wizard)

# kuvo-installer: KuvoOnlineCheck-Setup-<version>.exe in the build folder, made
# with NSIS from the component "wizard" staged below installer/.
find_program(KUVO_MAKENSIS makensis)
if(KUVO_MAKENSIS)
  set(installer ${CMAKE_BINARY_DIR}/installer)
  set(KUVO_INSTALLER ${CMAKE_BINARY_DIR}/KuvoOnlineCheck-Setup-${PROJECT_VERSION}.exe)
  add_custom_target(kuvo-installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${installer}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component wizard
            --prefix ${installer}/stage
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${installer}/stage -DLISTS=${installer}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/InstallerFiles.cmake
    COMMAND ${KUVO_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${installer}/stage
            -DLISTS=${installer} -DICON=${KUVO_ICON_ICO} -DOUTFILE=${KUVO_INSTALLER}
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/Installer.nsi
    DEPENDS KuvoOnlineCheck kuvo-qt-runtime ${KUVO_ICON_ICO}
    BYPRODUCTS ${KUVO_INSTALLER}
    COMMENT "Making the installer KuvoOnlineCheck-Setup-${PROJECT_VERSION}.exe"
    VERBATIM)
endif()
