; The wizard's installer: per machine into the programs folder, German texts, a
; start-menu entry, and an uninstaller that removes exactly what was installed.
;   makensis -DVERSION=<x.y.z> -DSTAGE=<folder> -DLISTS=<folder> -DICON=<ico>
;            -DOUTFILE=<exe> Installer.nsi
; STAGE holds the installed files (cmake --install of the component "wizard");
; LISTS holds InstallFiles.nsh and UninstallFiles.nsh, written from STAGE.
; A 64-bit installer, as the program: it writes the 64-bit programs folder and
; registry view, and runs where wine has no 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define PRODUCT "Kuvo-Online-Check"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendo.KuvoOnlineCheck"
!define UNINSTALLER "Deinstallieren.exe"

Name "Quendo ${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quendo\${PRODUCT}"
RequestExecutionLevel admin
BrandingText "Quendo ${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Quendo ${PRODUCT}"
VIAddVersionKey /LANG=1031 "CompanyName" "Quendo"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von Quendo ${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© Quendo"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\KuvoOnlineCheck.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Kuvo-Online-Check jetzt starten"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; Per machine: the start-menu entry for all users.
Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Quendo ${PRODUCT}"
  !include "${LISTS}\InstallFiles.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateDirectory "$SMPROGRAMS\Quendo"
  CreateShortcut "$SMPROGRAMS\Quendo\${PRODUCT}.lnk" "$INSTDIR\KuvoOnlineCheck.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quendo ${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quendo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KuvoOnlineCheck.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: files the user added to the folder stay, and
; so does the folder then.
Section "Uninstall"
  !include "${LISTS}\UninstallFiles.nsh"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
  Delete "$SMPROGRAMS\Quendo\${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\Quendo"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
