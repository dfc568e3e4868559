// layer.h: the dialog layer's own state: windows, menus and icons behind 16-bit handles, and the resources; no Qt.
//
// Every object lives in one handle table; a call looks its handle up anew
// and fails safely when the handle is unknown or of another kind. Code that
// calls out to a dialog procedure must look its objects up again afterwards,
// since the procedure may have destroyed them.
#ifndef WIN16_LAYER_H
#define WIN16_LAYER_H

#include "backend.h"
#include "resource_reader.h"
#include "run.h"
#include "win16.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

enum class ObjectKind { Instance, Window, Menu, Icon };

struct Object {
    explicit Object(ObjectKind K) : Kind(K) {}
    virtual ~Object() = default;
    ObjectKind Kind;
};

struct WindowObject : Object {
    WindowObject() : Object(ObjectKind::Window) {}
    ControlKind Control = ControlKind::Other;
    DWORD Style = 0;
    WORD Id = 0;
    HWND Parent = 0; /* the dialog, for a control */
    /* Scroll bars only: the edit field whose level the bar steps, the one
       on its row that it touches or stands nearest to on its left (0: none). */
    WORD BuddyId = 0;
    /* Dialogs only */
    HWND Owner = 0;
    DLGPROC Proc = nullptr;
    std::vector<HWND> Children; /* in template order */
    HMENU Menu = 0;
    bool bModal = false;
    bool bEnded = false;
    int nResult = 0;
    bool bEnabled = true;
    bool bDestroying = false;
};

struct MenuObject : Object {
    MenuObject() : Object(ObjectKind::Menu) {}
    std::vector<MenuItemTemplate> Items;
};

struct IconObject : Object {
    IconObject() : Object(ObjectKind::Icon) {}
    IconPicture Picture;
};

class HandleTable {
public:
    /* A fresh handle for the object, 0 when all are taken. */
    HANDLE Add(std::unique_ptr<Object> lpObject);
    void Remove(HANDLE h);
    Object *Find(HANDLE h, ObjectKind Kind) const;
    std::vector<HANDLE> All() const;

private:
    std::map<HANDLE, std::unique_ptr<Object>> Objects;
    HANDLE Next = 0x0100;
};

HandleTable &Handles();

WindowObject *FindWindow(HWND hWnd);
/* A window that is a dialog, not one of its controls. */
WindowObject *FindDialog(HWND hWnd);
MenuObject *FindMenu(HMENU hMenu);
IconObject *FindIcon(HICON hIcon);

/* Whether a handle is the program's one instance (run.h). */
bool IsProgramInstance(HINSTANCE hInstance);

/* The program's resources, parsed once; nullptr when it has none or they
   are malformed. */
const ResourceImage *Resources();
/* A resource name as the program passes it: a string, or a number made
   with MAKEINTRESOURCE. */
std::optional<ResourceId> NameOf(LPCSTR lpszName);
std::span<const std::uint8_t> FindResource(std::uint16_t Type, const ResourceId &Name);

/* The icon given to every dialog window (the dialog class's icon). */
HICON &ClassIcon();

/* Sends a message to a window's procedure: a dialog's procedure with the
   dialog manager's defaults, or a control's own handling. */
LRESULT SendToWindow(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

/* Whether hWnd is hAncestor itself or one of its controls. */
bool IsWindowOrChild(HWND hWnd, HWND hAncestor);

/* A dialog's default handling of a system key (WM_SYSKEYDOWN): Alt+F4
   asks it to close; F10, and Alt with the letter of a title of its menu
   bar, open the menu. */
LRESULT DefaultSystemKey(HWND hDlg, WPARAM wParam, LPARAM lParam);

/* Sends a control's notification to its dialog as WM_COMMAND. */
void Notify(HWND hCtl, WORD wCode);

/* Calls a dialog procedure, through its instance when it is one. */
BOOL CallDialogProc(DLGPROC lpProc, HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

/* Frees a dialog or control with its handles, after WM_DESTROY. */
void FreeWindow(HWND hWnd);

/* The controls of a dialog that Tab visits, in order. */
std::vector<HWND> TabStops(HWND hDlg);

/* Key state as of the message last retrieved from the queue. */
struct KeyState {
    bool bShift = false, bControl = false, bAlt = false;
};
KeyState CurrentKeyState();

/* What a message box of that style offers (without its text and caption). */
MessageBoxParams MessageBoxOfStyle(UINT fuStyle);

/* Whether a control acts on a click, step or command: it and its dialog
   are enabled. */
bool TakesAction(HWND hCtl);

/* A held scroll-bar part's repeats: how long until the next one is due (-1:
   none is), and sending it when it is. */
int MsUntilScrollRepeat();
void RunDueScrollRepeat();
/* Waits for input, or until a held part's repeat is due, and sends it. */
void WaitForInputOrRepeat(Backend &OnBackend);
/* For the end of a run: no part is held, no message is queued, no loaded
   icon is remembered. */
void ForgetScrollHold();
void EmptyQueue();
void ForgetLoadedIcons();

} // namespace win16

#endif
