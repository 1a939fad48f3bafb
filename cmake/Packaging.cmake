# Debian packages: `cpack -G DEB` in the build folder, or scripts/package.
#
# The headless tool and the wizard are separate packages (install components "cli"
# and "wizard"), so a file server without a desktop installs no Qt. dpkg-shlibdeps
# finds each package's run-time dependencies from that package's own programs. The
# programs are stripped; their debug information goes into a -dbgsym package each
# (components "cli-debug" and "wizard-debug", cmake/DebugSymbols.cmake), below
# /usr/lib/debug/.build-id/, where the stack traces look for it by the program's
# build id. CPack's own debug packages are not used: CMake 3.25 writes their
# md5sums with the build folder's paths (and clears a component's staging folder
# named COMPONENT-dbgsym, hence "-debug"). Copyright file and changelog: packaging/.
set(KUVO_PACKAGE_MAINTAINER "Quendo IT-Service <it-service@quendo.de>" CACHE STRING
    "Maintainer field of the Debian packages")
set(KUVO_PRODUCT_PAGE "${KUVO_URL_PORTAL_BASE}/faq/it-loesungen/kuvo-online/kuvo-online-check.php")

set(CPACK_PACKAGE_NAME kuvo-online-check)
set(CPACK_PACKAGE_VENDOR Quendo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KUVO_PACKAGE_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KUVO_PRODUCT_PAGE})

# kuvo_debug_symbols_package(COMPONENT PACKAGE): the package PACKAGE-dbgsym of
# COMPONENT-debug, tied to the version of PACKAGE that its debug information is of.
macro(kuvo_debug_symbols_package component package)
  string(TOUPPER ${component}-debug dbgsym)
  list(APPEND CPACK_COMPONENTS_ALL ${component}-debug)
  set(CPACK_DEBIAN_${dbgsym}_PACKAGE_NAME ${package}-dbgsym)
  set(CPACK_DEBIAN_${dbgsym}_PACKAGE_SECTION debug)
  set(CPACK_DEBIAN_${dbgsym}_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_${dbgsym}_PACKAGE_DEPENDS
      "${package} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
  set(CPACK_DEBIAN_${dbgsym}_DESCRIPTION "debug symbols for ${package}
The debug information of the program in ${package}.
Its stack traces read it to name routine, source file and line.")
endmacro()

# The headless tool's log folder for runs as root (the example logger configuration
# logs there), for root alone.
install(DIRECTORY DESTINATION /var/log/kuvo-online-check
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE COMPONENT cli)

set(CPACK_COMPONENTS_ALL cli)
kuvo_debug_symbols_package(cli kuvo-online-check)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME kuvo-online-check)
set(CPACK_DEBIAN_CLI_DESCRIPTION [=[storage estimate for the Kuvo Online backup, headless tool
kuvo-online-check tells how much storage the Kuvo Online backup service needs
for the data of a Quendo installation and further folders, and which storage
package to start with. It is the wizard's counterpart for file servers without
a desktop and for scripts: a German table or JSON on standard output, and exit
codes.

kuvo-online-check ermittelt, wie viel Speicherplatz die Datensicherung Kuvo
Online für die Daten einer Quendo-Installation und weiterer Ordner braucht,
und mit welchem Speicherpaket man beginnt. Es ist das Gegenstück des
Assistenten für Dateiserver ohne Arbeitsoberfläche und für Skripte: eine
deutsche Tabelle oder JSON auf der Standardausgabe, und Rückgabewerte.]=])

if(KUVO_BUILD_WIZARD)
  list(APPEND CPACK_COMPONENTS_ALL wizard)
  kuvo_debug_symbols_package(wizard kuvo-online-check-wizard)
  set(CPACK_DEBIAN_WIZARD_PACKAGE_NAME kuvo-online-check-wizard)
  # Qt's own dialogs and menus in German; dpkg-shlibdeps adds the libraries.
  set(CPACK_DEBIAN_WIZARD_PACKAGE_DEPENDS qt6-translations-l10n)
  set(CPACK_DEBIAN_WIZARD_DESCRIPTION [=[storage estimate for the Kuvo Online backup, wizard
KuvoOnlineCheck leads a customer of the Quendo office software through the
choice of the Quendo folder and further folders, measures them and recommends
the Kuvo Online storage package to start with. Its texts are German.

KuvoOnlineCheck führt Kunden der Quendo-Bürosoftware durch die Wahl des
Quendo-Ordners und weiterer Ordner, misst sie und empfiehlt das Speicherpaket
von Kuvo Online, mit dem sie beginnen.]=])
endif()

# Windows: one zip, kuvo-online-check-<version>-win64.zip, of the headless tool
# and, built with Qt, the wizard with what it needs beside it (portable use
# without the installer).
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kuvo-online-check-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_COMPONENTS_ALL cli)
  if(KUVO_BUILD_WIZARD)
    list(APPEND CPACK_COMPONENTS_ALL wizard)
  endif()
else()
  set(CPACK_GENERATOR DEB)
endif()

include(CPack)
