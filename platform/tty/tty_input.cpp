// tty_input.cpp: the terminal backend's input: keys, pastes and clicks found on the screen's cells and handed to what every drawn backend does with them.
#include "tty_backend.h"
#include "tty_shared.h"

#include "utf8.h"

#include <algorithm>
#include <cstdlib>

namespace win16 {

namespace {

ScrollPart ScrollPartOf(TtyBackend::Part What)
{
    using Part = TtyBackend::Part;
    switch (What) {
    case Part::LineUp:
        return ScrollPart::LineUp;
    case Part::LineDown:
        return ScrollPart::LineDown;
    case Part::PageUp:
        return ScrollPart::PageUp;
    case Part::PageDown:
        return ScrollPart::PageDown;
    case Part::Thumb:
        return ScrollPart::Thumb;
    default:
        return ScrollPart::None;
    }
}

/* The close mark, "[x]", takes a click on any of its three cells. */
bool IsOnCloseMark(TtyBackend &Backend, HWND hDlg, int Row, int Col)
{
    int nCloseRow = 0, nCloseCol = 0;
    return Backend.FindPart(hDlg, TtyBackend::Part::Close, nCloseRow, nCloseCol) && Row == nCloseRow &&
           std::abs(Col - nCloseCol) <= 1;
}

} // namespace

/* The next event: one read earlier, or one waited for (no longer than
   nTimeoutMs) once the screen shows the windows as they are. False when
   the wait ended without one. */
bool TtyBackend::NextEvent(TermEvent &Event, int nTimeoutMs)
{
    if (Pending.empty()) {
        Draw();
        Present();
        WaitResult Result = Term.Wait(nTimeoutMs);
        Pending.insert(Pending.end(), Result.Events.begin(), Result.Events.end());
        if (Pending.empty())
            return false;
    }
    Event = Pending.front();
    Pending.pop_front();
    return true;
}

/* One event at a time: what it causes goes through the program's loop
   before the next one is taken, so that keys and clicks keep their order. */
void TtyBackend::WaitForInput(int nTimeoutMs)
{
    TermEvent Event;
    if (NextEvent(Event, nTimeoutMs))
        HandleEvent(Event);
}

void TtyBackend::HandleEvent(const TermEvent &Event)
{
    switch (Event.What) {
    case TermEvent::Kind::Resize:
        break;
    case TermEvent::Kind::Key:
        HandleKey(Event);
        break;
    case TermEvent::Kind::MouseDown:
        HandleMouseDown(Event.Row, Event.Col);
        break;
    case TermEvent::Kind::MouseUp:
        HandleMouseUp(Event.Row, Event.Col);
        break;
    case TermEvent::Kind::Paste:
        HandlePaste(Event.Text);
        break;
    }
}

/* A paste goes to the focused field. */
void TtyBackend::HandlePaste(const std::u32string &Text)
{
    if (!TooSmall())
        PasteInto(hFocus, Text);
}

/* A terminal reports whole keystrokes: each goes to the layer as pressed
   and released. */
void TtyBackend::HandleKey(const TermEvent &Key)
{
    if (TooSmall())
        return;
    KeyInput Input;
    Input.VirtualKey = Key.VirtualKey;
    Input.bShift = Key.bShift;
    Input.bControl = Key.bControl;
    Input.bAlt = Key.bAlt;
    Input.Text = Key.Char ? EncodeUtf8(std::u32string(1, Key.Char)) : std::string();
    if (!RouteKey(Input))
        return;
    Input.bDown = false;
    Input.Text.clear();
    RouteKey(Input);
}

/* The topmost dialog shown at a cell. */
HWND TtyBackend::DialogAt(int Row, int Col) const
{
    for (auto It = ZOrder.rbegin(); It != ZOrder.rend(); ++It) {
        const KeptDialog &D = Dialogs.at(*It);
        if (D.bVisible && !D.bMinimized && Contains(Place(*It).Frame, Row, Col))
            return *It;
    }
    return 0;
}

/* The control at a cell and the part of it there; statics take no clicks. */
HWND TtyBackend::ControlAt(HWND hDlg, int Row, int Col, Part &Where) const
{
    for (HWND hCtl : Dialogs.at(hDlg).Controls) {
        const KeptControl &C = Controls.at(hCtl);
        if (!IsControlShown(hCtl) || !IsWindowEnabled(hCtl))
            continue;
        Rect Cells = ScreenBounds(C);
        switch (C.Kind) {
        case ControlKind::Edit:
            if (Contains(Cells, Row, Col)) {
                Where = Part::Face;
                return hCtl;
            }
            break;
        case ControlKind::Button: {
            Rect Face = ButtonFace(C);
            Rect Whole{Face.X, Cells.Y, Face.Width, Cells.Height};
            if (Contains(Whole, Row, Col)) {
                Where = Part::Face;
                return hCtl;
            }
            break;
        }
        case ControlKind::ScrollBar:
            for (Part P : {Part::LineUp, Part::LineDown, Part::Thumb, Part::PageUp, Part::PageDown})
                if (Contains(PartCells(C, P), Row, Col)) {
                    Where = P;
                    return hCtl;
                }
            break;
        default:
            break;
        }
    }
    return 0;
}

/* The pressed part stops being pressed without its own release (a menu or
   a modal dialog took the mouse): a held scroll-bar part lets go. */
void TtyBackend::PressLost()
{
    const PressedPart Released = Pressed;
    Pressed = PressedPart();
    if (ScrollPartOf(Released.What) != ScrollPart::None)
        OnScrollHoldLost();
}

void TtyBackend::HandleMouseDown(int Row, int Col)
{
    if (TooSmall())
        return;
    if (Menu.Dialog()) {
        MenuMouse(Row, Col, true);
        return;
    }
    Pressed = PressedPart();
    if (RestoreMinimisedAt(Row, Col))
        return;
    const HWND hDlg = DialogAt(Row, Col);
    if (!hDlg || !IsWindowEnabled(hDlg))
        return;
    if (hDlg != ActiveDialog()) {
        Raise(hDlg);
        ApplyFocus();
    }
    if (!PressFrame(hDlg, Row, Col))
        PressControl(hDlg, Row, Col);
}

/* A minimised dialog's title at the foot of the screen restores it. */
bool TtyBackend::RestoreMinimisedAt(int Row, int Col)
{
    if (Row != Term.Rows() - 1)
        return false;
    int nIconCol = 0;
    for (HWND hDlg : ZOrder) {
        const KeptDialog &D = Dialogs.at(hDlg);
        if (!D.bVisible || !D.bMinimized)
            continue;
        int nWidth = static_cast<int>(DecodeUtf8(D.Title).size()) + 2;
        if (Col >= nIconCol && Col < nIconCol + nWidth) {
            RestoreMinimised(hDlg);
            return true;
        }
        nIconCol += nWidth + 1;
    }
    return false;
}

/* The close mark is held, and asks the dialog to close when the mouse
   comes up on it, as a button clicks; a menu title opens its pop-up. */
bool TtyBackend::PressFrame(HWND hDlg, int Row, int Col)
{
    if (IsOnCloseMark(*this, hDlg, Row, Col)) {
        Pressed = {hDlg, Part::Close};
        return true;
    }
    if (Row != Place(hDlg).nMenuRow)
        return false;
    if (const int nTitle = MenuTitleAt(hDlg, Col); nTitle >= 0)
        PressMenuTitle(hDlg, nTitle);
    return true;
}

/* A field takes the focus with the cursor where clicked; a button takes
   the focus and is clicked when the mouse comes up on it; an arrow or the
   track scrolls at once and repeats while held. */
void TtyBackend::PressControl(HWND hDlg, int Row, int Col)
{
    Part Where = Part::None;
    HWND hCtl = ControlAt(hDlg, Row, Col, Where);
    KeptControl *lpCtl = FindControl(hCtl);
    if (!lpCtl)
        return;
    switch (lpCtl->Kind) {
    case ControlKind::Edit: {
        FieldView::Shown Shown;
        Rect Text = EditText(hCtl, *lpCtl, Shown);
        FocusControl(hCtl);
        if ((lpCtl = FindControl(hCtl)) != nullptr) {
            Views.at(hCtl).ClickAt(lpCtl->Edit, Col - Text.X);
            FieldEdited(hCtl, false);
        }
        break;
    }
    case ControlKind::Button:
        FocusControl(hCtl);
        if (FindControl(hCtl))
            Pressed = {hCtl, Part::Face};
        break;
    case ControlKind::ScrollBar:
        Pressed = {hCtl, Where};
        OnScrollPressed(hCtl, ScrollPartOf(Where));
        break;
    default:
        break;
    }
}

void TtyBackend::HandleMouseUp(int Row, int Col)
{
    if (Menu.Dialog()) {
        PressLost();
        MenuMouse(Row, Col, false);
        return;
    }
    const PressedPart Released = Pressed;
    Pressed = PressedPart();
    if (Released.What == Part::Close) {
        if (IsWindowEnabled(Released.hWnd) && IsOnCloseMark(*this, Released.hWnd, Row, Col))
            OnCloseRequested(Released.hWnd);
        return;
    }
    const KeptControl *lpCtl = FindControl(Released.hWnd);
    if (!lpCtl)
        return;
    if (lpCtl->Kind == ControlKind::Button) {
        Part Where = Part::None;
        if (ControlAt(lpCtl->hDlg, Row, Col, Where) == Released.hWnd)
            OnButtonClicked(Released.hWnd);
        return;
    }
    if (lpCtl->Kind != ControlKind::ScrollBar)
        return;
    if (Released.What == Part::Thumb) {
        /* The thumb dropped further along the track: where to, out of 100. */
        Rect Thumb = PartCells(*lpCtl, Part::Thumb);
        Rect Track = PartCells(*lpCtl, Part::PageDown);
        bool bVertical = (lpCtl->Style & SBS_VERT) != 0;
        int nMoved = bVertical ? Row - Thumb.Y : Col - Thumb.X;
        int nTravel = bVertical ? Track.Height : Track.Width;
        OnThumbMoved(Released.hWnd, nTravel > 0 ? std::clamp(nMoved * 100 / nTravel, 0, 100) : 0);
    }
    OnScrollReleased(Released.hWnd);
}

} // namespace win16
