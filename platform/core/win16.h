/* win16.h: the Windows 3.1 dialog services Velmora is written against: types, messages, constants and calls. */
/*
 * The layer gives a program written the classic Windows way (a WinMain, a
 * message loop, dialog procedures, templates in a resource script) what it
 * needs of USER and KERNEL: dialogs from templates, their controls and text,
 * menus, icons, the message queue with the dialog manager's keyboard rules,
 * message boxes and procedure instances. The types keep their 16-bit widths.
 * Strings passed in and out are in the ANSI code page (Windows-1252).
 *
 * Left out: window classes and window procedures of the program's own,
 * painting, timers, and everything a dialog program does not call. Handles
 * are checked on every call: a stale or unknown one makes the call fail
 * (0, FALSE or -1) and changes nothing.
 *
 * The program supplies WinMain; the layer's main() starts the display and
 * calls it with the instance, no previous instance, an empty command line
 * and SW_SHOWNORMAL, and returns what it returns.
 */
#ifndef WIN16_H
#define WIN16_H

#include <cstdint>

#include "win16_styles.h"

/* Calling conventions mean nothing here. */
#define FAR
#define PASCAL
#define CALLBACK
#define WINAPI

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif

typedef std::int16_t BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint16_t UINT;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint16_t WPARAM;
typedef std::int32_t LPARAM;
typedef std::int32_t LRESULT;
/* An integer as wide as a near pointer: what a dialog procedure returns. */
typedef std::int16_t INT_PTR;
typedef char FAR *LPSTR;
typedef const char FAR *LPCSTR;

/* Handles: 16-bit numbers from the layer's handle table; 0 is none. */
typedef std::uint16_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMENU;
typedef HANDLE HICON;

#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKELPARAM(low, high) ((LPARAM)MAKELONG(low, high))
#define MAKEINTRESOURCE(i) ((LPCSTR)(std::uintptr_t)((WORD)(i)))

/* Where a message keeps what: a program that reads WM_COMMAND and
   WM_VSCROLL through these reads them right wherever it is built. */
#define GET_WM_COMMAND_ID(wParam, lParam) ((int)(WORD)(wParam))
#define GET_WM_COMMAND_HWND(wParam, lParam) ((HWND)LOWORD(lParam))
#define GET_WM_COMMAND_CMD(wParam, lParam) ((int)HIWORD(lParam))
#define GET_WM_VSCROLL_CODE(wParam, lParam) ((int)(WORD)(wParam))
#define GET_WM_VSCROLL_HWND(wParam, lParam) ((HWND)HIWORD(lParam))

typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef int(FAR PASCAL *FARPROC)();

typedef struct tagPOINT {
    std::int16_t x, y;
} POINT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, FAR *LPMSG;

/* Messages */
#define WM_DESTROY      0x0002
#define WM_GETTEXT      0x000D
#define WM_CLOSE        0x0010
#define WM_QUIT         0x0012
#define WM_KEYDOWN      0x0100
#define WM_KEYUP        0x0101
#define WM_CHAR         0x0102
#define WM_SYSKEYDOWN   0x0104
#define WM_SYSKEYUP     0x0105
#define WM_SYSCHAR      0x0106
#define WM_INITDIALOG   0x0110
#define WM_COMMAND      0x0111
#define WM_SYSCOMMAND   0x0112
#define WM_HSCROLL      0x0114
#define WM_VSCROLL      0x0115
#define WM_USER         0x0400

/* Edit and button notifications (high word of a command's lParam) */
#define EN_SETFOCUS     0x0100
#define EN_KILLFOCUS    0x0200
#define EN_CHANGE       0x0300
#define BN_CLICKED      0

/* Scroll codes (wParam of WM_VSCROLL and WM_HSCROLL) */
#define SB_LINEUP        0
#define SB_LINEDOWN      1
#define SB_PAGEUP        2
#define SB_PAGEDOWN      3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK    5
#define SB_TOP           6
#define SB_BOTTOM        7
#define SB_ENDSCROLL     8

/* System commands (wParam of WM_SYSCOMMAND, low four bits aside) */
#define SC_MINIMIZE     0xF020
#define SC_CLOSE        0xF060
#define SC_RESTORE      0xF120

/* Show states */
#define SW_HIDE            0
#define SW_SHOWNORMAL      1
#define SW_SHOWMINIMIZED   2
#define SW_SHOWMAXIMIZED   3
#define SW_SHOWNOACTIVATE  4
#define SW_SHOW            5
#define SW_MINIMIZE        6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA          8
#define SW_RESTORE         9

/* Class words */
#define GCW_HICON       (-14)

/* Message box styles and answers */
#define MB_OK              0x0000
#define MB_OKCANCEL        0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL     0x0003
#define MB_YESNO           0x0004
#define MB_RETRYCANCEL     0x0005
#define MB_TYPEMASK        0x000F
#define MB_ICONHAND        0x0010
#define MB_ICONQUESTION    0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK    0x0040
#define MB_ICONMASK        0x00F0
#define MB_DEFBUTTON2      0x0100
#define MB_DEFBUTTON3      0x0200
#define MB_DEFMASK         0x0F00
#define MB_SYSTEMMODAL     0x1000
#define IDABORT         3
#define IDRETRY         4
#define IDIGNORE        5
#define IDYES           6
#define IDNO            7

/* Virtual keys */
#define VK_BACK         0x08
#define VK_TAB          0x09
#define VK_RETURN       0x0D
#define VK_SHIFT        0x10
#define VK_CONTROL      0x11
#define VK_MENU         0x12
#define VK_ESCAPE       0x1B
#define VK_SPACE        0x20
#define VK_PRIOR        0x21
#define VK_NEXT         0x22
#define VK_END          0x23
#define VK_HOME         0x24
#define VK_LEFT         0x25
#define VK_UP           0x26
#define VK_RIGHT        0x27
#define VK_DOWN         0x28
#define VK_INSERT       0x2D
#define VK_DELETE       0x2E
#define VK_F1           0x70
#define VK_F4           0x73
#define VK_F10          0x79
/* The punctuation keys, as a US keyboard has them: ;:  =+  ,<  -_  .>  /?  `~  [{  \|  ]}  '" */
#define VK_OEM_1        0xBA
#define VK_OEM_PLUS     0xBB
#define VK_OEM_COMMA    0xBC
#define VK_OEM_MINUS    0xBD
#define VK_OEM_PERIOD   0xBE
#define VK_OEM_2        0xBF
#define VK_OEM_3        0xC0
#define VK_OEM_4        0xDB
#define VK_OEM_5        0xDC
#define VK_OEM_6        0xDD
#define VK_OEM_7        0xDE

/* The program's entry point, called by the layer. */
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

/* KERNEL: procedure instances. An instance is a distinct callable that
   forwards to the dialog procedure given; release it when done. */
FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void WINAPI FreeProcInstance(FARPROC lpProc);

/* Dialogs */
HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hWndParent, DLGPROC lpDialogFunc);
int WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hWndOwner, DLGPROC lpDialogFunc);
void WINAPI EndDialog(HWND hDlg, int nResult);
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
int WINAPI GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void WINAPI SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
int WINAPI GetDlgCtrlID(HWND hWnd);

/* Windows */
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
void WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI IsWindowVisible(HWND hWnd);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
HWND WINAPI SetFocus(HWND hWnd);
HWND WINAPI GetFocus(void);
HWND WINAPI GetParent(HWND hWnd);
int WINAPI GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
void WINAPI SetWindowText(HWND hWnd, LPCSTR lpString);

/* Menus and icons */
HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpszMenuName);
BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);
HMENU WINAPI GetMenu(HWND hWnd);
BOOL WINAPI DestroyMenu(HMENU hMenu);
HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpszIconName);
WORD WINAPI SetClassWord(HWND hWnd, int nIndex, WORD wNewWord);
WORD WINAPI GetClassWord(HWND hWnd, int nIndex);

/* Messages */
BOOL WINAPI GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE   0x0001
BOOL WINAPI PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg);
BOOL WINAPI TranslateMessage(const MSG FAR *lpMsg);
LONG WINAPI DispatchMessage(const MSG FAR *lpMsg);
BOOL WINAPI PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);

/* Message boxes: shown with the caption, text, icon and modality of the
   style; returns the answer (IDOK...) once acknowledged, 0 on failure. */
int WINAPI MessageBox(HWND hWndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

/* Not Windows: the layer's own account of procedure instances, for tests
   and diagnostics. Live instances are those made and not yet released;
   faults count releases of unknown or released instances and calls
   through released ones. */
int WINAPI Win16LiveProcInstances(void);
int WINAPI Win16ProcInstanceFaults(void);

#endif
