; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: the program's folder (scripts/build-windows) into Program Files, a Start
; menu entry, the .zelvar file type opened by the program, an uninstaller. Russian throughout.
; makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DSTAGE=<folder> -DOUTFILE=<setup.exe> zelvar.nsi
; A 64-bit installer for a 64-bit program (it runs where the program can).
Target amd64-unicode
!include "MUI2.nsh"

Name "Зельвар ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zelvar"
InstallDirRegKey HKLM "Software\Zelvar" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Зельвар ${VERSION}"

!define MUI_ICON "${STAGE}\..\..\app\icons\zelvar.ico"
!define MUI_UNICON "${STAGE}\..\..\app\icons\zelvar.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zelvar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить Зельвар"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvar"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Зельвар"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\Zelvar" "InstallDir" "$INSTDIR"

    CreateShortcut "$SMPROGRAMS\Зельвар.lnk" "$INSTDIR\zelvar.exe" "" "$INSTDIR\zelvar.exe" 0

    ; The tournament files open in the program, with its icon.
    WriteRegStr HKLM "Software\Classes\.zelvar" "" "Zelvar.Tournament"
    WriteRegStr HKLM "Software\Classes\Zelvar.Tournament" "" "Турнир Зельвара"
    WriteRegStr HKLM "Software\Classes\Zelvar.Tournament\DefaultIcon" "" "$INSTDIR\zelvar.exe,0"
    WriteRegStr HKLM "Software\Classes\Zelvar.Tournament\shell\open\command" "" '"$INSTDIR\zelvar.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Зельвар"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelvar.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The tournaments the operator saved stay where they are: only the program goes.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Зельвар.lnk"
    ReadRegStr $0 HKLM "Software\Classes\.zelvar" ""
    StrCmp $0 "Zelvar.Tournament" 0 +2
    DeleteRegKey HKLM "Software\Classes\.zelvar"
    DeleteRegKey HKLM "Software\Classes\Zelvar.Tournament"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Zelvar"
    RMDir /r "$INSTDIR"
SectionEnd
