; velmora.nsi: the Windows installer for 64-bit Windows: Velmora for all users or for one, a Start-menu shortcut, an entry in Add/Remove Programs, and an uninstaller that takes all of it away, never while Velmora runs.
;
; makensis is given, with -D: VERSION (1.0.0), EXE, LICENSE, README and ICON
; (the files to install and the installer's icon) and OUTFILE.
;
; One installation, one entry, always: an installation elsewhere (another
; folder, or the other scope) is removed before this one is made, and a
; Velmora still running from any of them is closed first, as its system
; menu's Close closes it (it ignores a plain WM_CLOSE). What the installer
; and the uninstaller report is what happened; the exit codes, and the
; switches, are in SWITCHES below, which /? shows.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; A file that cannot be written fails the installation; it is never skipped.
AllowSkipFiles off

!define APP "Velmora"
!define PUBLISHER "The Velmora developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; How long a Velmora asked to close may take before it counts as hung:
; Windows calls a window that has not answered for 5 seconds not responding.
!define CLOSE_TIMEOUT_MS 5000
!define SC_CLOSE 0xF060

; The exit codes besides NSIS's own 0 (done), 1 (cancelled) and 2 (failed).
!define EXIT_RUNNING 3
!define EXIT_NEWER_INSTALLED 4
!define EXIT_REBOOT_NEEDED 3010

!define SWITCHES "velmora-${VERSION}-setup.exe [/S] [/AllUsers | /CurrentUser] [/AllowDowngrade] [/D=folder]$\n$\n\
/S$\tinstalls without a question.$\n\
/AllUsers$\tfor everyone on this computer, in Program Files (needs administrator rights; the default for an administrator).$\n\
/CurrentUser$\tfor you alone, in your own programs folder, with no administrator rights.$\n\
/AllowDowngrade$\treplaces a newer Velmora; without it a silent installation refuses to.$\n\
/D=folder$\tinstalls into that folder; last on the line, without quotes.$\n$\n\
A Velmora that is running is closed first. Exit codes: 0 installed; 1 cancelled; 2 failed; \
${EXIT_RUNNING} Velmora is running and could not be closed; ${EXIT_NEWER_INSTALLED} a newer Velmora is installed \
(nothing changed for ${EXIT_RUNNING} and ${EXIT_NEWER_INSTALLED}).$\n$\n\
uninstall.exe /S uninstalls without a question; it exits with ${EXIT_RUNNING} when Velmora could not be closed \
and with ${EXIT_REBOOT_NEEDED} when a file in use goes at the next restart."

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 ${PUBLISHER}. MIT License."

; For all users or for the one signed in: an administrator chooses (and is
; asked for elevation once, at the start), a standard user installs for
; themself. The uninstaller is told its scope by its entry's command line.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
!define MULTIUSER_INSTALLMODEPAGE_SHOWUSERNAME
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Run Velmora from the Finish page as the user signed in to the desktop,
; not with the installer's administrator rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${APP}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsSignedInUser
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; The folder /D= named, kept from the scope's default folder; "" without /D=.
Var CommandLineFolder
; Where Velmora is installed for all users, and for this user; "" where it is not.
Var AllUsersFolder
Var CurrentUserFolder

; Shows the switches, when asked with /?, and quits.
!macro ANSWER_QUESTION_MARK UN
  ${${UN}GetParameters} $0
  ClearErrors
  ${${UN}GetOptions} $0 "/?" $1
  ${IfNot} ${Errors}
    MessageBox MB_OK|MB_ICONINFORMATION "${SWITCHES}" /SD IDOK
    SetErrorLevel 0
    Quit
  ${EndIf}
!macroend

; ${UN}VelmoraIn: looks for Velmora's main windows whose program is
; velmora.exe in the folder on top of the stack, with below it what to do:
; "find" or "close". Closing posts each the system menu's Close and waits
; for its process to end. Pushes the number found (find) or the number that
; did not end within CLOSE_TIMEOUT_MS (close), and stops at the first of those.
!macro VELMORA_IN UN
Function ${UN}VelmoraIn
  Exch $R0 ; the folder
  Exch
  Exch $R1 ; find or close
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  Push $R8
  ; The program's path as Windows gives a running program's: whole and long.
  GetFullPathName $R6 "$R0\velmora.exe"
  System::Call 'kernel32::GetLongPathNameW(w R6, w .R4, i ${NSIS_MAX_STRLEN}) i .R5'
  ${If} $R5 <> 0
    StrCpy $R6 $R4
  ${EndIf}
  StrCpy $R7 0 ; the count
  StrCpy $R2 0 ; the window after which to look
  ${Do}
    FindWindow $R2 "#32770" "${APP}" "" $R2
    ${If} $R2 = 0
      ${ExitDo}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p R2, *i .R3)'
    ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x00101000, i 0, i R3) p .R3'
    ${If} $R3 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p R3, i 0, w .R4, *i ${NSIS_MAX_STRLEN}) i .R5'
      ${If} $R5 <> 0
      ${AndIf} $R4 == $R6
        ${If} $R1 == "find"
          IntOp $R7 $R7 + 1
        ${Else}
          System::Call 'user32::PostMessageW(p R2, i ${WM_SYSCOMMAND}, p ${SC_CLOSE}, p 0)'
          System::Call 'kernel32::WaitForSingleObject(p R3, i ${CLOSE_TIMEOUT_MS}) i .R8'
          ${If} $R8 <> 0
            IntOp $R7 $R7 + 1
            System::Call 'kernel32::CloseHandle(p R3)'
            ${ExitDo}
          ${EndIf}
          ; Its window has gone with it: look again from the top.
          StrCpy $R2 0
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p R3)'
    ${EndIf}
  ${Loop}
  StrCpy $R0 $R7
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
!macroend
!insertmacro VELMORA_IN ""
!insertmacro VELMORA_IN "un."

; CLOSE_VELMORA UN FOLDER: every Velmora running from FOLDER is closed. The
; user is asked first; silently it is closed at once. One that does not end
; fails the run with EXIT_RUNNING before anything has changed, unless the
; user closes it and retries.
!macro CLOSE_VELMORA UN FOLDER
  ${If} "${FOLDER}" != ""
    Push "find"
    Push "${FOLDER}"
    Call ${UN}VelmoraIn
    Pop $0
    ${If} $0 > 0
      ${IfNot} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONINFORMATION "${APP} is running from ${FOLDER}. Setup closes it before it goes on: \
          levels typed into it are lost.$\n$\nOK closes it; Cancel leaves ${APP} and this computer as they are." /SD IDOK IDOK`
        SetErrorLevel ${EXIT_RUNNING}
        Abort "${APP} is running from ${FOLDER}, and was left running."
      ${EndIf}
      ${Do}
        Push "close"
        Push "${FOLDER}"
        Call ${UN}VelmoraIn
        Pop $0
        ${If} $0 = 0
          ${ExitDo}
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${APP} is running from ${FOLDER} and does not close.$\n$\n\
            Close it, then choose Retry; Cancel leaves ${APP} and this computer as they are." /SD IDCANCEL IDRETRY`
          SetErrorLevel ${EXIT_RUNNING}
          Abort "${APP} is running from ${FOLDER} and did not close."
        ${EndIf}
      ${Loop}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro ANSWER_QUESTION_MARK ""
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${APP} ${VERSION} needs 64-bit Windows. The 32-bit zip runs on this computer." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  ReadRegStr $AllUsersFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $CurrentUserFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
  Call RefuseDowngrade
FunctionEnd

; MultiUser sets the scope's default folder whenever the scope is chosen;
; a folder named with /D= stays.
Function KeepCommandLineFolder
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; A newer Velmora, in either scope, is replaced only when the user says so,
; or when /AllowDowngrade says so for a silent installation.
Function RefuseDowngrade
  StrCpy $1 ""
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  Call KeepNewer
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  Call KeepNewer
  ${If} $1 == ""
    Return
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllowDowngrade" $2
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "${APP} $1 is installed, which is newer than this ${VERSION}.$\n$\n\
      Replace it with ${VERSION}?" /SD IDNO IDYES`
    Return
  ${EndIf}
  SetErrorLevel ${EXIT_NEWER_INSTALLED}
  Quit
FunctionEnd

; $1 := $0 when $0 is a version newer than this one and than $1.
Function KeepNewer
  ${If} $0 == ""
    Return
  ${EndIf}
  ${VersionCompare} "${VERSION}" $0 $2
  ${If} $2 = 2
    ${If} $1 == ""
      StrCpy $1 $0
    ${Else}
      ${VersionCompare} $1 $0 $2
      ${IfThen} $2 = 2 ${|} StrCpy $1 $0 ${|}
    ${EndIf}
  ${EndIf}
FunctionEnd

; REMOVE_INSTALLATION FOLDER SCOPE: the installation in FOLDER, made for
; SCOPE (AllUsers or CurrentUser), is removed by its own uninstaller, run
; in place, so that it ends before the installation goes on; then its
; entry and shortcut, should they outlive it.
!macro REMOVE_INSTALLATION FOLDER SCOPE
  DetailPrint "Removing the ${APP} installed in ${FOLDER}"
  ${If} ${FileExists} "${FOLDER}\uninstall.exe"
    ExecWait '"${FOLDER}\uninstall.exe" /S /${SCOPE} _?=${FOLDER}'
    Delete "${FOLDER}\uninstall.exe"
    RMDir "${FOLDER}"
  ${EndIf}
  ${If} ${FileExists} "${FOLDER}\velmora.exe"
    MessageBox MB_OK|MB_ICONSTOP "The ${APP} installed in ${FOLDER} could not be removed, so ${APP} is not installed again.$\n$\n\
      Uninstall it from Add or Remove Programs, then run this setup again." /SD IDOK
    Abort "The ${APP} in ${FOLDER} could not be removed."
  ${EndIf}
  ${If} "${SCOPE}" == "AllUsers"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    SetShellVarContext all
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    SetShellVarContext current
  ${EndIf}
  Delete "$SMPROGRAMS\${APP}.lnk"
  ${If} $MultiUser.InstallMode == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

Section "Velmora"
  ; Every Velmora this installation replaces is closed before anything changes.
  !insertmacro CLOSE_VELMORA "" $INSTDIR
  !insertmacro CLOSE_VELMORA "" $AllUsersFolder
  !insertmacro CLOSE_VELMORA "" $CurrentUserFolder
  ${If} $AllUsersFolder != ""
    ${If} $MultiUser.InstallMode != "AllUsers"
    ${OrIf} $AllUsersFolder != $INSTDIR
      !insertmacro REMOVE_INSTALLATION $AllUsersFolder AllUsers
    ${EndIf}
  ${EndIf}
  ${If} $CurrentUserFolder != ""
    ${If} $MultiUser.InstallMode != "CurrentUser"
    ${OrIf} $CurrentUserFolder != $INSTDIR
      !insertmacro REMOVE_INSTALLATION $CurrentUserFolder CurrentUser
    ${EndIf}
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=velmora.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0 \
    SW_SHOWNORMAL "" "Standing-wave-ratio (SWR) calculator"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Add/Remove Programs shows the size from this, in KiB: every file
  ; installed, the uninstaller included.
  ${GetSize} "$INSTDIR" "/S=0B /G=0" $0 $1 $2
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The Finish page's Run: Windows' shell starts Velmora for the user signed
; in to it, without the administrator rights the installer may hold.
Function RunAsSignedInUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\velmora.exe"'
FunctionEnd

Function un.onInit
  !insertmacro ANSWER_QUESTION_MARK "un."
  ; The uninstaller removes the installation it belongs to, in its own
  ; folder, whatever another entry says.
  StrCpy $0 $INSTDIR
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $0
FunctionEnd

Section "Uninstall"
  !insertmacro CLOSE_VELMORA "un." $INSTDIR
  ; A file that another program still holds goes at the next restart.
  Delete /REBOOTOK "$INSTDIR\velmora.exe"
  Delete /REBOOTOK "$INSTDIR\LICENSE.txt"
  Delete /REBOOTOK "$INSTDIR\README.txt"
  ; Run in place (by a newer installer, with _?=), the uninstaller cannot
  ; delete itself, and whoever ran it removes it and the folder.
  ${If} $EXEDIR != $INSTDIR
    Delete /REBOOTOK "$INSTDIR\uninstall.exe"
    RMDir /REBOOTOK "$INSTDIR"
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd

Function un.onUninstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel ${EXIT_REBOOT_NEEDED}
  ${EndIf}
FunctionEnd
