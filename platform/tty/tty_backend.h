// tty_backend.h: the dialog layer's windows in a terminal: dialogs, controls, menu bars and message boxes in character cells.
//
// A dialog unit maps to cells as the system font maps it on Windows: four
// horizontal units to a column, eight vertical units to a row, so the
// layer's "pixels" are cells. The backend keeps each window's text, focus
// and visibility, draws them all into a Canvas, and shows it through a
// Terminal whenever it is about to wait for input. Keys go to the layer's
// queue with OnKey and come back through DeliverKey, as in a window; clicks
// on fields, buttons, arrows, the menu bar and the close mark act at once.
#ifndef WIN16_TTY_BACKEND_H
#define WIN16_TTY_BACKEND_H

#include "backend.h"
#include "menu_walk.h"
#include "tty_canvas.h"
#include "tty_edit.h"
#include "tty_terminal.h"
#include "window_stack.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace win16 {

/* A control as the terminal keeps it: where it lies, in cells and in the
   template's units, and what it shows. */
struct TtyControlWindow : KeptControl {
    Rect Bounds;         /* cells, within the client area */
    Rect Units;          /* dialog units, from the template */
    std::u32string Text; /* all but edits */
    LineEdit Edit;
    std::vector<Cell> Picture; /* an icon, Bounds.Width by Bounds.Height cells */
};
/* A dialog as the terminal keeps it; Client is where the layer asked for
   it, cells on the screen. */
struct TtyDialogWindow : KeptDialog {
    std::u32string Title;
    DWORD Style = 0;
};

class TtyBackend : public Backend, private WindowStack<TtyControlWindow, TtyDialogWindow> {
public:
    explicit TtyBackend(Terminal &Term);

    BaseUnits DialogBaseUnits() override;
    bool CreateDialogWindow(HWND hDlg, const DialogParams &Params) override;
    bool CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params) override;
    void DestroyWindow(HWND hWnd) override;
    void SetText(HWND hWnd, const std::string &Utf8) override;
    std::string GetText(HWND hWnd) override;
    void Show(HWND hWnd, int nCmdShow) override;
    void Update(HWND hDlg) override;
    bool IsVisible(HWND hWnd) override;
    Rect ClientArea(HWND hDlg) override;
    void SetEnabled(HWND hWnd, bool bEnabled) override;
    void SetFocus(HWND hWnd) override;
    HWND GetFocus() override;
    void SelectAllText(HWND hEdit) override;
    void SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu) override;
    void OpenMenu(HWND hDlg, int nPopup) override;
    void SetIcon(HWND hDlg, HICON hIcon, const IconPicture *lpIcon) override;
    void Announce(HWND hDlg, const std::string &Utf8) override;
    void DeliverKey(HWND hCtl, const KeyInput &Key) override;
    int ShowMessageBox(HWND hOwner, const MessageBoxParams &Box) override;
    void WaitForInput(int nTimeoutMs) override;
    void WakeUp() override;

    /* The screen drawn afresh from the windows as they are now. */
    const Canvas &Draw();

    /* Where things are on the screen, as last drawn, for clicks in tests. */
    enum class Part { None, Face, LineUp, LineDown, PageUp, PageDown, Thumb, Close };
    /* A cell of that part of a window: a dialog's close mark, a button's
       face, a field's first cell, a scroll bar's arrows, track or thumb. */
    bool FindPart(HWND hWnd, Part P, int &Row, int &Col);
    /* The cell of a menu bar title. */
    bool FindMenuTitle(HWND hDlg, int nPopup, int &Row, int &Col);
    /* The open menu: the titles and items highlighted along the way, empty
       when no menu is open. */
    std::vector<int> OpenMenuPath() const { return Menu.Path(); }

private:
    using ControlWindow = TtyControlWindow;
    using DialogWindow = TtyDialogWindow;
    struct Placement {
        Rect Frame, Client;
        /* Where the template's left edge lies: a widened client area keeps
           the controls in its middle, in their places to each other. */
        int nTemplateX = 0;
        int nMenuRow = -1;
    };
    /* The part the mouse holds down, drawn pressed. */
    struct HeldPart {
        HWND hWnd = 0;
        Part What = Part::None;
    };
    struct MessageBoxState {
        HWND hOwner = 0;
        std::u32string Caption;
        std::vector<std::u32string> Lines;
        std::u32string Mark; /* the icon, as a few characters */
        std::vector<std::pair<std::u32string, int>> Buttons; /* shown label, answer */
        std::vector<char32_t> Letters;                      /* the letter choosing each */
        int nCloseAnswer = 0;
        int nFocus = 0;
        int nAnswer = 0;
        int nPressed = -1;
    };

    /* Windows and focus */
    void ApplyFocus();
    void FocusControl(HWND hCtl);
    void SetControlText(HWND hCtl, ControlWindow &C, std::u32string Text);

    /* Geometry and drawing (tty_draw.cpp) */
    int ClientWidth(const DialogWindow &D) const;
    Placement Place(HWND hDlg) const;
    Rect SmallestFrame(HWND hDlg) const;
    bool TooSmall() const;
    Rect ScreenBounds(const ControlWindow &C) const;
    int TextRow(const ControlWindow &C) const;
    Rect ButtonFace(const ControlWindow &C) const;
    Rect PartCells(HWND hCtl, const ControlWindow &C, Part P) const;
    Rect EditText(const ControlWindow &C, LineEdit::View &Shown) const;
    void DrawFrame(const Rect &Frame, const std::u32string &Title, bool bActive, bool bDouble, bool bCloseMark);
    void DrawDialog(HWND hDlg, bool bActive);
    void DrawControl(HWND hCtl, const ControlWindow &C, bool bFocused);
    void DrawEdit(const ControlWindow &C, bool bFocused);
    void DrawScrollBar(HWND hCtl, const ControlWindow &C);
    void DrawStatic(const ControlWindow &C);
    void DrawTooSmall();
    void PlaceCursor();
    void Present();

    /* Input (tty_input.cpp) */
    bool NextEvent(TermEvent &Event, int nTimeoutMs = -1);
    void HandleEvent(const TermEvent &Event);
    void CancelHold();
    void HandlePaste(const std::u32string &Text);
    void HandleKey(const TermEvent &Key);
    void HandleMouseDown(int Row, int Col);
    void HandleMouseUp(int Row, int Col);
    bool RestoreMinimisedAt(int Row, int Col);
    bool PressFrame(HWND hDlg, int Row, int Col);
    void PressControl(HWND hDlg, int Row, int Col);
    HWND DialogAt(int Row, int Col) const;
    HWND ControlAt(HWND hDlg, int Row, int Col, Part &Where) const;

    /* Menus (tty_menus.cpp), walked by the core's MenuWalk */
    std::vector<Rect> MenuPopups() const;
    std::vector<std::pair<int, int>> MenuTitles(HWND hDlg) const; /* column and width of each title */
    void DrawMenuBar(HWND hDlg, int nRow);
    void DrawMenu();
    void PlaceCursorInMenu();
    int MenuTitleAt(HWND hDlg, int Col) const; /* the title at a column of the bar, or -1 */
    void MenuMouse(int Row, int Col, bool bDown);

    /* Message boxes (tty_message_box.cpp) */
    Rect MessageBoxFrame(const MessageBoxState &Box) const;
    Rect ButtonOfBox(const MessageBoxState &Box, int nButton) const;
    void DrawMessageBox(const MessageBoxState &Box);
    void MessageBoxKey(MessageBoxState &Box, const TermEvent &Key);
    void MessageBoxMouse(MessageBoxState &Box, const TermEvent &Click);

    Terminal &Term;
    Canvas Screen;
    MenuWalk Menu;
    HeldPart Held;
    std::vector<MessageBoxState *> Boxes;
    std::deque<TermEvent> Pending;
};

} // namespace win16

#endif
