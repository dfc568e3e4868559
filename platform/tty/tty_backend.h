// tty_backend.h: the dialog layer's windows in a terminal: dialogs, controls, menu bars and message boxes laid out, drawn and hit-tested in character cells.
//
// A dialog unit maps to cells as the system font maps it on Windows: four
// horizontal units to a column, eight vertical units to a row, so the
// layer's "pixels" are cells. What every drawn backend does alike (texts,
// focus, fields, keys, menus, boxes) is the core's DrawnBackend; this one
// draws it all into a Canvas, shows it through a Terminal whenever it is
// about to wait for input, and turns the terminal's keys, clicks and
// pastes into the layer's input. Keys go to the layer's queue and come
// back through DeliverKey, as in a window; clicks on fields, buttons,
// arrows, the menu bar and the close mark act at once.
#ifndef WIN16_TTY_BACKEND_H
#define WIN16_TTY_BACKEND_H

#include "drawn_backend.h"
#include "tty_canvas.h"
#include "tty_edit.h"
#include "tty_terminal.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace win16 {

class TtyBackend : public DrawnBackend {
public:
    explicit TtyBackend(Terminal &Term);

    BaseUnits DialogBaseUnits() override;
    void Update(HWND hDlg) override;
    Rect ClientArea(HWND hDlg) override;
    void Announce(HWND hDlg, const std::string &Utf8) override;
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

protected:
    FieldMeasure FieldMeasureOf(const ControlParams &Params) override;
    void ControlAdded(HWND hCtl, const ControlParams &Params) override;
    void WindowRemoved(HWND hWnd) override;
    void FieldChanged(HWND hEdit) override;
    void PressLost() override;
    void BoxShown(MessageBoxWalk &Walk, HWND hOver, const MessageBoxParams &Box) override;
    void TakeBoxInput(MessageBoxWalk &Walk) override;
    void BoxGone(MessageBoxWalk &Walk) override;

private:
    struct Placement {
        Rect Frame, Client;
        /* Where the template's left edge lies: a widened client area keeps
           the controls in its middle, in their places to each other. */
        int nTemplateX = 0;
        int nMenuRow = -1;
    };
    /* The part the mouse holds down, drawn pressed until it comes up. */
    struct PressedPart {
        HWND hWnd = 0;
        Part What = Part::None;
    };
    /* A message box as drawn: its lines and labels, over the dialog it
       belongs to, and the button the mouse holds down. */
    struct BoxLayout {
        const MessageBoxWalk *lpWalk = nullptr;
        HWND hOver = 0;
        std::u32string Caption;
        std::vector<std::u32string> Lines;
        std::u32string Mark; /* the icon, as a few characters */
        std::vector<std::u32string> Labels;
        bool bCloseBox = false;
        int nPressed = -1;
    };

    /* Geometry and drawing (tty_draw.cpp) */
    int ClientWidth(const KeptDialog &D) const;
    Placement Place(HWND hDlg) const;
    Rect SmallestFrame(HWND hDlg) const;
    bool TooSmall() const;
    Rect ScreenBounds(const KeptControl &C) const;
    int TextRow(const KeptControl &C) const;
    Rect ButtonFace(const KeptControl &C) const;
    Rect PartCells(const KeptControl &C, Part P) const;
    Rect EditText(HWND hEdit, const KeptControl &C, FieldView::Shown &View) const;
    void DrawFrame(const Rect &Frame, const std::u32string &Title, bool bActive, bool bDouble, bool bCloseMark);
    void DrawDialog(HWND hDlg, bool bActive);
    void DrawControl(HWND hCtl, const KeptControl &C, bool bFocused);
    void DrawEdit(HWND hEdit, const KeptControl &C, bool bFocused);
    void DrawScrollBar(HWND hCtl, const KeptControl &C);
    void DrawStatic(HWND hCtl, const KeptControl &C);
    void DrawTooSmall();
    void PlaceCursor();
    void Present();
    /* An icon as a mosaic of half-cell blocks in the terminal's colours. */
    static std::vector<Cell> Mosaic(const IconPicture &Picture, int nCols, int nRows);

    /* Input (tty_input.cpp) */
    bool NextEvent(TermEvent &Event, int nTimeoutMs = -1);
    void HandleEvent(const TermEvent &Event);
    void HandleKey(const TermEvent &Key);
    void HandlePaste(const std::u32string &Text);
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
    Rect MessageBoxFrame(const BoxLayout &Box) const;
    Rect ButtonOfBox(const BoxLayout &Box, int nButton) const;
    void DrawMessageBox(const BoxLayout &Box);
    void MessageBoxMouse(BoxLayout &Box, MessageBoxWalk &Walk, const TermEvent &Click);

    Terminal &Term;
    Canvas Screen;
    PressedPart Pressed;
    std::map<HWND, FieldView> Views;              /* each field's view */
    std::map<HWND, std::vector<Cell>> Pictures;  /* each icon, Bounds.Width by Bounds.Height cells */
    std::vector<BoxLayout> BoxLayouts;            /* the boxes up, the topmost last */
    std::deque<TermEvent> Pending;
};

} // namespace win16

#endif
