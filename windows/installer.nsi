; Tovmira's Windows installer: a per-user install under %LOCALAPPDATA%\Tovmira without
; administrator rights, a Start-menu entry, an uninstaller and its entry in the installed apps.
; Built by `make windows-installer` (makensis -INPUTCHARSET UTF8) with these definitions:
;   TOVMIRA_EXE      the program to install (tovmira.exe)
;   TOVMIRA_REPORT_EXE  the command line installed beside it (tovmira-report.exe)
;   TOVMIRA_ICON     the icon (.ico)
;   TOVMIRA_VERSION  the version shown in the installed apps
;   TOVMIRA_OUTFILE  the installer to write
;   TOVMIRA_LICENSE  LICENSE.txt for the program folder
;   TOVMIRA_NOTICES  THIRD-PARTY-NOTICES.txt for the program folder
;   TOVMIRA_LICENSE_PAGE  both in one text, shown on the license page
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP_NAME "Tovmira"
!define MENU_ENTRY "Tovmira - 基金涨跌星期统计"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovmira"

Name "${APP_NAME}"
Caption "${MENU_ENTRY} ${TOVMIRA_VERSION}"
OutFile "${TOVMIRA_OUTFILE}"
Icon "${TOVMIRA_ICON}"
UninstallIcon "${TOVMIRA_ICON}"
InstallDir "$LOCALAPPDATA\Tovmira"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The license page comes first: Tovmira's license, then the notices of what the program contains.
LicenseData "${TOVMIRA_LICENSE_PAGE}"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tovmira"
  ; The Start menu of this user, not of all users.
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=tovmira.exe" "${TOVMIRA_EXE}"
  File "/oname=tovmira-report.exe" "${TOVMIRA_REPORT_EXE}"
  File "/oname=tovmira.ico" "${TOVMIRA_ICON}"
  File "/oname=LICENSE.txt" "${TOVMIRA_LICENSE}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${TOVMIRA_NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${MENU_ENTRY}.lnk" "$INSTDIR\tovmira.exe" "" "$INSTDIR\tovmira.ico" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${MENU_ENTRY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${TOVMIRA_VERSION}"
  ; The publisher as the program's version resource names it.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tovmira developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tovmira.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${MENU_ENTRY}.lnk"
  ; Only the files this installer put there: a folder the user chose keeps anything else in it.
  Delete "$INSTDIR\tovmira.exe"
  Delete "$INSTDIR\tovmira-report.exe"
  Delete "$INSTDIR\tovmira.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
