// tty_draw.cpp: where the terminal backend's windows go on the screen, and how each is drawn in cells.
#include "tty_backend.h"
#include "tty_shared.h"

#include "labels.h"

#include <algorithm>

namespace win16 {

namespace {

const std::u32string CLOSE_MARK = U"[x]";

/* The marks at the edges of a field where its text goes on hidden. */
constexpr char32_t CUT_BEFORE = U'\u25C0', CUT_AFTER = U'\u25B6';

/* How many characters a display line gets room for: the longest line the
   program writes into one, a line of an 80-column screen less its last
   column. */
constexpr int DISPLAY_LINE_ROOM = 79;

/* A read-only field without a border is a display line: a result or a
   message the program writes, at any length. */
bool IsDisplayLine(ControlKind Kind, DWORD Style)
{
    return Kind == ControlKind::Edit && (Style & ES_READONLY) && !(Style & WS_BORDER);
}

/* Where a line of nLength cells starts in nWidth cells from nLeft. */
int Aligned(int nLeft, int nWidth, int nLength, DWORD Type)
{
    if (Type == SS_CENTER)
        return nLeft + FloorDiv(nWidth - nLength, 2);
    if (Type == SS_RIGHT)
        return nLeft + nWidth - nLength;
    return nLeft;
}


} // namespace

/* A dialog with a display line is widened, as far as the screen allows,
   so that the line has room inside the frame for the longest text the
   program writes: letters in cells cannot be made smaller to fit, as a
   window's are. */
int TtyBackend::ClientWidth(const DialogWindow &D) const
{
    const bool bDisplayLine = std::any_of(D.Controls.begin(), D.Controls.end(), [&](HWND hCtl) {
        auto Found = Controls.find(hCtl);
        return Found != Controls.end() && IsDisplayLine(Found->second.Kind, Found->second.Style);
    });
    if (!bDisplayLine)
        return D.Client.Width;
    return std::max(D.Client.Width, std::min(DISPLAY_LINE_ROOM, Term.Cols() - 2));
}

TtyBackend::Placement TtyBackend::Place(HWND hDlg) const
{
    const DialogWindow &D = Dialogs.at(hDlg);
    bool bMenu = !D.Menu.empty();
    const int nClientWidth = ClientWidth(D), nWidened = nClientWidth - D.Client.Width;
    int nWidth = nClientWidth + 2, nHeight = D.Client.Height + 2 + (bMenu ? 1 : 0);
    int X = D.Client.X - 1 - nWidened / 2, Y = D.Client.Y - 1 - (bMenu ? 1 : 0);
    /* An owned dialog goes over the middle of its owner: the template's
       place beside it is mostly off an 80-column screen. */
    auto Owner = Dialogs.find(D.Owner);
    if (Owner != Dialogs.end() && Owner->second.bVisible) {
        Placement Over = Place(D.Owner);
        X = Over.Frame.X + (Over.Frame.Width - nWidth) / 2;
        Y = Over.Frame.Y + (Over.Frame.Height - nHeight) / 2;
    }
    X = std::max(0, std::min(X, Term.Cols() - nWidth));
    Y = std::max(0, std::min(Y, Term.Rows() - nHeight));
    Placement P;
    P.Frame = {X, Y, nWidth, nHeight};
    P.Client = {X + 1, Y + 1 + (bMenu ? 1 : 0), nClientWidth, D.Client.Height};
    P.nTemplateX = P.Client.X + nWidened / 2;
    P.nMenuRow = bMenu ? Y + 1 : -1;
    return P;
}

/* The fewest cells a dialog's frame takes: its template's width, without
   the room a display line is given where the screen allows. */
Rect TtyBackend::SmallestFrame(HWND hDlg) const
{
    const DialogWindow &D = Dialogs.at(hDlg);
    Rect Frame = Place(hDlg).Frame;
    Frame.Width = D.Client.Width + 2;
    return Frame;
}

bool TtyBackend::TooSmall() const
{
    for (const auto &[hDlg, D] : Dialogs) {
        if (!D.bVisible || D.bMinimized)
            continue;
        Rect Frame = SmallestFrame(hDlg);
        if (Frame.Width > Term.Cols() || Frame.Height > Term.Rows())
            return true;
    }
    return false;
}

/* A control's cells where its template puts it; a display line spreads
   from there to its room, within the client area. */
Rect TtyBackend::ScreenBounds(const ControlWindow &C) const
{
    const Placement P = Place(C.hDlg);
    Rect Cells = {P.nTemplateX + C.Bounds.X, P.Client.Y + C.Bounds.Y, C.Bounds.Width, C.Bounds.Height};
    if (IsDisplayLine(C.Kind, C.Style)) {
        const int nWidth = std::max(C.Bounds.Width, std::min(DISPLAY_LINE_ROOM, P.Client.Width));
        Cells.X = std::clamp(Cells.X + (Cells.Width - nWidth) / 2, P.Client.X,
                             std::max(P.Client.X, P.Client.X + P.Client.Width - nWidth));
        Cells.Width = nWidth;
    }
    return Cells;
}

/* The row of a one-line control's text: the one its middle falls in, by
   the template's units, within its cells. */
int TtyBackend::TextRow(const ControlWindow &C) const
{
    Rect Cells = ScreenBounds(C);
    int nRow = C.Units.Height > 0 ? FloorDiv(2 * C.Units.Y + C.Units.Height, 16) - C.Bounds.Y : (C.Bounds.Height - 1) / 2;
    return Cells.Y + std::clamp(nRow, 0, std::max(0, C.Bounds.Height - 1));
}

/* A push button is its label in brackets, as wide as its cells or as the
   label needs, centred on its cells. */
Rect TtyBackend::ButtonFace(const ControlWindow &C) const
{
    Rect Cells = ScreenBounds(C);
    int nLabel = static_cast<int>(WithoutMnemonics(C.Text).size());
    int nWidth = std::max(Cells.Width, nLabel + 4);
    return {Cells.X + FloorDiv(Cells.Width - nWidth, 2), TextRow(C), nWidth, 1};
}

/* The cells a field's text takes, and what of it they show: a text shown
   whole is aligned in the field; a longer one fills the field's cells,
   with a mark at each edge where it goes on hidden. */
Rect TtyBackend::EditText(const ControlWindow &C, LineEdit::View &Shown) const
{
    Rect Cells = ScreenBounds(C);
    Shown = C.Edit.Shown();
    const int nRow = TextRow(C);
    const int nLength = static_cast<int>(C.Edit.Text().size());
    if (Shown.nFirst > 0 || Shown.nCount < nLength)
        return {Cells.X, nRow, Cells.Width, 1};
    DWORD Align = (C.Style & ES_CENTER) ? SS_CENTER : (C.Style & ES_RIGHT) ? SS_RIGHT : SS_LEFT;
    return {Aligned(Cells.X, Cells.Width, nLength, Align), nRow, nLength, 1};
}

Rect TtyBackend::PartCells(HWND, const ControlWindow &C, Part P) const
{
    Rect Cells = ScreenBounds(C);
    if (C.Kind == ControlKind::Button)
        return P == Part::Face ? ButtonFace(C) : Rect();
    if (C.Kind == ControlKind::Edit)
        return P == Part::Face ? Rect{Cells.X, TextRow(C), Cells.Width, 1} : Rect();
    if (C.Kind != ControlKind::ScrollBar)
        return P == Part::Face ? Cells : Rect();
    bool bVertical = (C.Style & SBS_VERT) != 0;
    int nLength = bVertical ? Cells.Height : Cells.Width;
    auto Along = [&](int nAt, int nSize) {
        return bVertical ? Rect{Cells.X, Cells.Y + nAt, Cells.Width, nSize} : Rect{Cells.X + nAt, Cells.Y, nSize, Cells.Height};
    };
    if (nLength >= 3) {
        /* Arrows at the ends, and a track between them with the thumb at
           the top: the program never moves it. */
        switch (P) {
        case Part::LineUp:
            return Along(0, 1);
        case Part::LineDown:
            return Along(nLength - 1, 1);
        case Part::Thumb:
            return Along(1, 1);
        case Part::PageDown:
            return nLength > 3 ? Along(2, nLength - 3) : Rect();
        default:
            return Rect();
        }
    }
    /* Too short for a track: a pair of arrows, each on the row its half of
       the template's bar falls in, or side by side on a single row. */
    if (P != Part::LineUp && P != Part::LineDown)
        return Rect();
    bool bUp = P == Part::LineUp;
    if (!bVertical || Cells.Height < 2) {
        Rect Row = {Cells.X, TextRow(C), 1, 1};
        if (!bUp)
            Row.X = Cells.X + std::max(0, Cells.Width - 1);
        return Row;
    }
    int nUp = 0, nDown = Cells.Height - 1;
    if (C.Units.Height > 0) {
        nUp = std::clamp(FloorDiv(4 * C.Units.Y + C.Units.Height, 32) - C.Bounds.Y, 0, Cells.Height - 1);
        nDown = std::clamp(FloorDiv(4 * C.Units.Y + 3 * C.Units.Height, 32) - C.Bounds.Y, 0, Cells.Height - 1);
        if (nDown == nUp) {
            nUp = 0;
            nDown = 1;
        }
    }
    return {Cells.X, Cells.Y + (bUp ? nUp : nDown), Cells.Width, 1};
}

bool TtyBackend::FindPart(HWND hWnd, Part P, int &Row, int &Col)
{
    Rect Found;
    if (DialogWindow *lpDlg = FindDialogWindow(hWnd)) {
        if (P != Part::Close || !(lpDlg->Style & WS_SYSMENU))
            return false;
        Rect Frame = Place(hWnd).Frame;
        Found = {Frame.X + Frame.Width - 1 - static_cast<int>(CLOSE_MARK.size()), Frame.Y, static_cast<int>(CLOSE_MARK.size()), 1};
    } else if (ControlWindow *lpCtl = FindControl(hWnd))
        Found = PartCells(hWnd, *lpCtl, P);
    if (Found.Width <= 0 || Found.Height <= 0)
        return false;
    Row = Found.Y;
    Col = Found.X + (Found.Width - 1) / 2;
    return true;
}

void TtyBackend::DrawFrame(const Rect &Frame, const std::u32string &Title, bool bActive, bool bDouble, bool bCloseMark)
{
    const BoxChars &B = bDouble ? DOUBLE : SINGLE;
    int nRight = Frame.X + Frame.Width - 1, nBottom = Frame.Y + Frame.Height - 1;
    for (int Row = Frame.Y + 1; Row < nBottom; ++Row) {
        Screen.Fill(Row, Frame.X + 1, Frame.Width - 2, U' ', CellStyle::Normal);
        Screen.Put(Row, Frame.X, B.Vertical, CellStyle::Frame);
        Screen.Put(Row, nRight, B.Vertical, CellStyle::Frame);
    }
    Screen.Fill(Frame.Y, Frame.X + 1, Frame.Width - 2, B.Horizontal, CellStyle::Frame);
    Screen.Fill(nBottom, Frame.X + 1, Frame.Width - 2, B.Horizontal, CellStyle::Frame);
    Screen.Put(Frame.Y, Frame.X, B.TopLeft, CellStyle::Frame);
    Screen.Put(Frame.Y, nRight, B.TopRight, CellStyle::Frame);
    Screen.Put(nBottom, Frame.X, B.BottomLeft, CellStyle::Frame);
    Screen.Put(nBottom, nRight, B.BottomRight, CellStyle::Frame);
    int nLimit = nRight;
    if (bCloseMark) {
        nLimit = nRight - static_cast<int>(CLOSE_MARK.size());
        Screen.Write(Frame.Y, nLimit, CLOSE_MARK, CellStyle::Frame);
    }
    if (Title.empty())
        return;
    /* The title in the middle of the top edge, clear of the close mark. */
    std::u32string Shown = U" " + Title + U" ";
    int nRoom = nLimit - (Frame.X + 1);
    if (static_cast<int>(Shown.size()) > nRoom)
        Shown.resize(static_cast<size_t>(std::max(0, nRoom)));
    int nStart = Frame.X + (Frame.Width - static_cast<int>(Shown.size())) / 2;
    nStart = std::max(Frame.X + 1, std::min(nStart, nLimit - static_cast<int>(Shown.size())));
    Screen.Write(Frame.Y, nStart, Shown, bActive ? CellStyle::ActiveCaption : CellStyle::Caption);
}

void TtyBackend::DrawStatic(const ControlWindow &C)
{
    Rect Cells = ScreenBounds(C);
    DWORD Type = C.Style & 0x0F;
    bool bWrap = Type == SS_LEFT || Type == SS_CENTER || Type == SS_RIGHT;
    std::vector<std::u32string> Lines = WrapText(WithoutMnemonics(C.Text), Cells.Width, bWrap);
    CellStyle Style = C.bEnabled ? CellStyle::Normal : CellStyle::Disabled;
    for (size_t i = 0; i < Lines.size() && static_cast<int>(i) < std::max(1, Cells.Height); ++i) {
        std::u32string Line = Lines[i];
        if (static_cast<int>(Line.size()) > Cells.Width)
            Line.resize(static_cast<size_t>(std::max(0, Cells.Width)));
        int nStart = Aligned(Cells.X, Cells.Width, static_cast<int>(Line.size()), Type);
        Screen.Write(Cells.Y + static_cast<int>(i), nStart, Line, Style);
    }
}

void TtyBackend::DrawEdit(const ControlWindow &C, bool bFocused)
{
    Rect Cells = ScreenBounds(C);
    LineEdit::View Shown;
    Rect Text = EditText(C, Shown);
    bool bBorder = (C.Style & WS_BORDER) != 0;
    CellStyle Style = !C.bEnabled ? CellStyle::Disabled : bBorder ? CellStyle::Field : CellStyle::Normal;
    if (bBorder)
        Screen.Fill(Text.Y, Cells.X, Cells.Width, U' ', Style);
    int nCol = Text.X;
    if (Shown.bCutBefore)
        Screen.Put(Text.Y, nCol++, CUT_BEFORE, Style);
    const std::u32string &Content = C.Edit.Text();
    for (int nAt = Shown.nFirst; nAt < Shown.nFirst + Shown.nCount; ++nAt) {
        bool bSelected = bFocused && nAt >= C.Edit.SelectionStart() && nAt < C.Edit.SelectionEnd();
        Screen.Put(Text.Y, nCol++, Content[static_cast<size_t>(nAt)], bSelected ? CellStyle::Selection : Style);
    }
    if (Shown.bCutAfter)
        Screen.Put(Text.Y, nCol, CUT_AFTER, Style);
}

/* Arrows are a glyph on a button-like run of cells; the track is shaded,
   the thumb solid. */
void TtyBackend::DrawScrollBar(HWND hCtl, const ControlWindow &C)
{
    bool bVertical = (C.Style & SBS_VERT) != 0;
    auto Paint = [&](Part P, char32_t Glyph, bool bFilled, CellStyle Style) {
        Rect Cells = PartCells(hCtl, C, P);
        if (!C.bEnabled)
            Style = CellStyle::Disabled;
        else if (Held.hWnd == hCtl && Held.What == P)
            Style = CellStyle::Pressed;
        for (int Row = Cells.Y; Row < Cells.Y + Cells.Height; ++Row) {
            Screen.Fill(Row, Cells.X, Cells.Width, bFilled ? Glyph : U' ', Style);
            Screen.Put(Row, Cells.X, Glyph, Style);
        }
    };
    Paint(Part::PageDown, U'\u2591', true, CellStyle::Normal);
    Paint(Part::Thumb, U'\u2588', true, CellStyle::Normal);
    Paint(Part::LineUp, bVertical ? U'\u25B2' : U'\u25C0', false, CellStyle::Arrow);
    Paint(Part::LineDown, bVertical ? U'\u25BC' : U'\u25B6', false, CellStyle::Arrow);
}

void TtyBackend::DrawControl(HWND hCtl, const ControlWindow &C, bool bFocused)
{
    switch (C.Kind) {
    case ControlKind::Edit:
        DrawEdit(C, bFocused);
        break;
    case ControlKind::Button: {
        Rect Face = ButtonFace(C);
        CellStyle Style = !C.bEnabled                                       ? CellStyle::Disabled
                          : Held.hWnd == hCtl && Held.What == Part::Face ? CellStyle::Pressed
                          : bFocused                                       ? CellStyle::FocusedButton
                                                                           : CellStyle::Button;
        std::u32string Label = WithoutMnemonics(C.Text);
        Screen.Fill(Face.Y, Face.X, Face.Width, U' ', Style);
        Screen.Put(Face.Y, Face.X, U'[', Style);
        Screen.Put(Face.Y, Face.X + Face.Width - 1, U']', Style);
        Screen.Write(Face.Y, Face.X + (Face.Width - static_cast<int>(Label.size())) / 2, Label, Style);
        break;
    }
    case ControlKind::Static:
        DrawStatic(C);
        break;
    case ControlKind::StaticIcon: {
        Rect Cells = ScreenBounds(C);
        for (int r = 0; r < Cells.Height; ++r)
            for (int c = 0; c < Cells.Width; ++c)
                if (Cell *lpCell = Screen.At(Cells.Y + r, Cells.X + c))
                    *lpCell = C.Picture[static_cast<size_t>(r) * static_cast<size_t>(Cells.Width) + static_cast<size_t>(c)];
        break;
    }
    case ControlKind::ScrollBar:
        DrawScrollBar(hCtl, C);
        break;
    default:
        break;
    }
}

void TtyBackend::DrawDialog(HWND hDlg, bool bActive)
{
    const DialogWindow &D = Dialogs.at(hDlg);
    Placement P = Place(hDlg);
    DrawFrame(P.Frame, D.Title, bActive, (D.Style & DS_MODALFRAME) != 0, (D.Style & WS_SYSMENU) != 0);
    if (P.nMenuRow >= 0)
        DrawMenuBar(hDlg, P.nMenuRow);
    /* The first control of the template lies on top, as in a window. */
    for (auto It = D.Controls.rbegin(); It != D.Controls.rend(); ++It) {
        auto Found = Controls.find(*It);
        if (Found != Controls.end() && Found->second.bVisible)
            DrawControl(*It, Found->second, bActive && hFocus == *It);
    }
}

/* In place of dialogs that do not fit: what they need, in the middle of
   the screen, until the terminal is made larger. */
void TtyBackend::DrawTooSmall()
{
    int nCols = 0, nRows = 0;
    for (const auto &[hDlg, D] : Dialogs)
        if (D.bVisible && !D.bMinimized) {
            Rect Frame = SmallestFrame(hDlg);
            nCols = std::max(nCols, Frame.Width);
            nRows = std::max(nRows, Frame.Height);
        }
    std::string Text = "The terminal is too small: this needs " + std::to_string(nCols) + " columns and " + std::to_string(nRows) + " rows.";
    std::vector<std::u32string> Lines = WrapText(DecodeUtf8(Text), Screen.Cols(), true);
    int nTop = (Screen.Rows() - static_cast<int>(Lines.size())) / 2;
    for (size_t i = 0; i < Lines.size(); ++i)
        Screen.Write(nTop + static_cast<int>(i), (Screen.Cols() - static_cast<int>(Lines[i].size())) / 2, Lines[i], CellStyle::Notice);
}

/* The cursor stands where the keyboard is, for a screen reader that
   follows it: on the focused button of the topmost message box, on the
   highlighted menu item or title, in the focused field at its caret, or
   on the focused button's label. */
void TtyBackend::PlaceCursor()
{
    Screen.Cursor = CursorPlace();
    if (!Boxes.empty()) {
        const MessageBoxState &Box = *Boxes.back();
        Rect Face = ButtonOfBox(Box, Box.nFocus);
        Screen.Cursor = {Face.Y, Face.X + 2, true};
    } else if (Menu.Dialog()) {
        PlaceCursorInMenu();
    } else if (ControlWindow *lpCtl = FindControl(hFocus); lpCtl && lpCtl->bEnabled && !Dialogs[lpCtl->hDlg].bMinimized) {
        if (lpCtl->Kind == ControlKind::Edit) {
            LineEdit::View Shown;
            Rect Text = EditText(*lpCtl, Shown);
            Screen.Cursor = {Text.Y, Text.X + lpCtl->Edit.CursorCell(), true};
        } else if (lpCtl->Kind == ControlKind::Button) {
            Rect Face = ButtonFace(*lpCtl);
            int nLabel = static_cast<int>(WithoutMnemonics(lpCtl->Text).size());
            Screen.Cursor = {Face.Y, Face.X + (Face.Width - nLabel) / 2, true};
        }
    }
    Screen.Cursor.Col = std::clamp(Screen.Cursor.Col, 0, std::max(0, Screen.Cols() - 1));
    Screen.Cursor.Row = std::clamp(Screen.Cursor.Row, 0, std::max(0, Screen.Rows() - 1));
}

const Canvas &TtyBackend::Draw()
{
    Screen.Resize(Term.Rows(), Term.Cols());
    /* The cells a display line has follow the screen's width. */
    for (auto &[hCtl, C] : Controls)
        if (IsDisplayLine(C.Kind, C.Style))
            C.Edit.SetViewWidth(ScreenBounds(C).Width);
    if (TooSmall()) {
        DrawTooSmall();
        return Screen;
    }
    HWND hActive = ActiveDialog();
    int nIconCol = 0;
    for (HWND hDlg : ZOrder) {
        const DialogWindow &D = Dialogs.at(hDlg);
        if (!D.bVisible)
            continue;
        if (D.bMinimized) {
            /* A minimised dialog is its title at the foot of the screen,
               where Windows leaves its icon. */
            std::u32string Icon = U"[" + D.Title + U"]";
            Screen.Write(Screen.Rows() - 1, nIconCol, Icon, hDlg == hActive ? CellStyle::ActiveCaption : CellStyle::Caption);
            nIconCol += static_cast<int>(Icon.size()) + 1;
            continue;
        }
        DrawDialog(hDlg, hDlg == hActive);
    }
    DrawMenu();
    for (const MessageBoxState *lpBox : Boxes)
        DrawMessageBox(*lpBox);
    PlaceCursor();
    return Screen;
}

void TtyBackend::Present() { Term.Present(Screen); }

} // namespace win16
