// tty_draw.cpp: where the terminal backend's windows go on the screen, how each is drawn in cells, and an icon as a mosaic of the terminal's colours.
#include "tty_backend.h"
#include "tty_shared.h"

#include "labels.h"
#include "utf8.h"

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

/* The eight basic terminal colours, in their usual order. */
struct Rgb {
    int R, G, B;
};
constexpr Rgb BASIC_COLOURS[8] = {{0, 0, 0},     {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                  {0, 0, 238},   {205, 0, 205}, {0, 205, 205}, {229, 229, 229}};

std::uint8_t NearestColour(Rgb Colour)
{
    std::uint8_t nBest = 0;
    long lBest = -1;
    for (std::uint8_t i = 0; i < 8; ++i) {
        long dR = Colour.R - BASIC_COLOURS[i].R, dG = Colour.G - BASIC_COLOURS[i].G, dB = Colour.B - BASIC_COLOURS[i].B;
        long lDistance = dR * dR + dG * dG + dB * dB;
        if (lBest < 0 || lDistance < lBest) {
            lBest = lDistance;
            nBest = i;
        }
    }
    return nBest;
}

/* The colour of a region of a picture, or COLOUR_NONE when less than a
   quarter of it is opaque (thin strokes still count). */
std::uint8_t RegionColour(const IconPicture &Picture, int x0, int x1, int y0, int y1)
{
    long lR = 0, lG = 0, lB = 0, lOpaque = 0, lAll = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint32_t Pixel = Picture.Pixels[static_cast<size_t>(y) * static_cast<size_t>(Picture.Width) + static_cast<size_t>(x)];
            ++lAll;
            if ((Pixel >> 24) < 0x80)
                continue;
            ++lOpaque;
            lR += (Pixel >> 16) & 0xFF;
            lG += (Pixel >> 8) & 0xFF;
            lB += Pixel & 0xFF;
        }
    if (lAll == 0 || lOpaque * 4 < lAll)
        return COLOUR_NONE;
    return NearestColour({static_cast<int>(lR / lOpaque), static_cast<int>(lG / lOpaque), static_cast<int>(lB / lOpaque)});
}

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

/* Each cell shows the upper and lower half of its part of the picture. */
std::vector<Cell> TtyBackend::Mosaic(const IconPicture &Picture, int nCols, int nRows)
{
    std::vector<Cell> Cells(static_cast<size_t>(nCols) * static_cast<size_t>(nRows));
    if (Picture.Width <= 0 || Picture.Height <= 0 || Picture.Pixels.size() < static_cast<size_t>(Picture.Width) * static_cast<size_t>(Picture.Height))
        return Cells;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            int x0 = c * Picture.Width / nCols, x1 = (c + 1) * Picture.Width / nCols;
            int yTop = 2 * r * Picture.Height / (2 * nRows), yMid = (2 * r + 1) * Picture.Height / (2 * nRows);
            int yEnd = (2 * r + 2) * Picture.Height / (2 * nRows);
            std::uint8_t Top = RegionColour(Picture, x0, x1, yTop, yMid), Bottom = RegionColour(Picture, x0, x1, yMid, yEnd);
            Cell &Out = Cells[static_cast<size_t>(r) * static_cast<size_t>(nCols) + static_cast<size_t>(c)];
            Out.Style = CellStyle::Picture;
            if (Top == COLOUR_NONE && Bottom == COLOUR_NONE)
                Out.Ch = U' ';
            else if (Top == Bottom)
                Out = Cell{U'\u2588', CellStyle::Picture, Top, COLOUR_NONE};
            else if (Top == COLOUR_NONE)
                Out = Cell{U'\u2584', CellStyle::Picture, Bottom, COLOUR_NONE};
            else
                Out = Cell{U'\u2580', CellStyle::Picture, Top, Bottom};
        }
    return Cells;
}

/* A dialog with a display line is widened, as far as the screen allows,
   so that the line has room inside the frame for the longest text the
   program writes: letters in cells cannot be made smaller to fit, as a
   window's are. */
int TtyBackend::ClientWidth(const KeptDialog &D) const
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
    const KeptDialog &D = Dialogs.at(hDlg);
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
    const KeptDialog &D = Dialogs.at(hDlg);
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
Rect TtyBackend::ScreenBounds(const KeptControl &C) const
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
int TtyBackend::TextRow(const KeptControl &C) const
{
    Rect Cells = ScreenBounds(C);
    int nRow = C.TemplateBounds.Height > 0 ? FloorDiv(2 * C.TemplateBounds.Y + C.TemplateBounds.Height, 16) - C.Bounds.Y : (C.Bounds.Height - 1) / 2;
    return Cells.Y + std::clamp(nRow, 0, std::max(0, C.Bounds.Height - 1));
}

/* A push button is its label in brackets, as wide as its cells or as the
   label needs, centred on its cells. */
Rect TtyBackend::ButtonFace(const KeptControl &C) const
{
    Rect Cells = ScreenBounds(C);
    int nLabel = static_cast<int>(WithoutMnemonics(DecodeUtf8(C.Text)).size());
    int nWidth = std::max(Cells.Width, nLabel + 4);
    return {Cells.X + FloorDiv(Cells.Width - nWidth, 2), TextRow(C), nWidth, 1};
}

/* The cells a field's text takes, and what of it they show: a text shown
   whole is aligned in the field; a longer one fills the field's cells,
   with a mark at each edge where it goes on hidden. */
Rect TtyBackend::EditText(HWND hEdit, const KeptControl &C, FieldView::Shown &Shown) const
{
    Rect Cells = ScreenBounds(C);
    Shown = Views.at(hEdit).Of(C.Edit);
    const int nRow = TextRow(C);
    const int nLength = static_cast<int>(C.Edit.Text().size());
    if (Shown.nFirst > 0 || Shown.nCount < nLength)
        return {Cells.X, nRow, Cells.Width, 1};
    DWORD Align = (C.Style & ES_CENTER) ? SS_CENTER : (C.Style & ES_RIGHT) ? SS_RIGHT : SS_LEFT;
    return {Aligned(Cells.X, Cells.Width, nLength, Align), nRow, nLength, 1};
}

Rect TtyBackend::PartCells(const KeptControl &C, Part P) const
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
    if (C.TemplateBounds.Height > 0) {
        nUp = std::clamp(FloorDiv(4 * C.TemplateBounds.Y + C.TemplateBounds.Height, 32) - C.Bounds.Y, 0, Cells.Height - 1);
        nDown = std::clamp(FloorDiv(4 * C.TemplateBounds.Y + 3 * C.TemplateBounds.Height, 32) - C.Bounds.Y, 0, Cells.Height - 1);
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
    if (const KeptDialog *lpDlg = FindDialogWindow(hWnd)) {
        if (P != Part::Close || !(lpDlg->Style & WS_SYSMENU))
            return false;
        Rect Frame = Place(hWnd).Frame;
        Found = {Frame.X + Frame.Width - 1 - static_cast<int>(CLOSE_MARK.size()), Frame.Y, static_cast<int>(CLOSE_MARK.size()), 1};
    } else if (const KeptControl *lpCtl = FindControl(hWnd))
        Found = PartCells(*lpCtl, P);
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

void TtyBackend::DrawStatic(HWND hCtl, const KeptControl &C)
{
    Rect Cells = ScreenBounds(C);
    DWORD Type = C.Style & 0x0F;
    bool bWrap = Type == SS_LEFT || Type == SS_CENTER || Type == SS_RIGHT;
    std::vector<std::u32string> Lines = WrapText(WithoutMnemonics(DecodeUtf8(C.Text)), Cells.Width, bWrap);
    CellStyle Style = IsWindowEnabled(hCtl) ? CellStyle::Normal : CellStyle::Disabled;
    for (size_t i = 0; i < Lines.size() && static_cast<int>(i) < std::max(1, Cells.Height); ++i) {
        std::u32string Line = Lines[i];
        if (static_cast<int>(Line.size()) > Cells.Width)
            Line.resize(static_cast<size_t>(std::max(0, Cells.Width)));
        int nStart = Aligned(Cells.X, Cells.Width, static_cast<int>(Line.size()), Type);
        Screen.Write(Cells.Y + static_cast<int>(i), nStart, Line, Style);
    }
}

void TtyBackend::DrawEdit(HWND hEdit, const KeptControl &C, bool bFocused)
{
    Rect Cells = ScreenBounds(C);
    FieldView::Shown Shown;
    Rect Text = EditText(hEdit, C, Shown);
    bool bBorder = (C.Style & WS_BORDER) != 0;
    CellStyle Style = !IsWindowEnabled(hEdit) ? CellStyle::Disabled : bBorder ? CellStyle::Field : CellStyle::Normal;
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
void TtyBackend::DrawScrollBar(HWND hCtl, const KeptControl &C)
{
    bool bVertical = (C.Style & SBS_VERT) != 0;
    auto Paint = [&](Part P, char32_t Glyph, bool bFilled, CellStyle Style) {
        Rect Cells = PartCells(C, P);
        if (!IsWindowEnabled(hCtl))
            Style = CellStyle::Disabled;
        else if (Pressed.hWnd == hCtl && Pressed.What == P)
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

void TtyBackend::DrawControl(HWND hCtl, const KeptControl &C, bool bFocused)
{
    switch (C.Kind) {
    case ControlKind::Edit:
        DrawEdit(hCtl, C, bFocused);
        break;
    case ControlKind::Button: {
        Rect Face = ButtonFace(C);
        CellStyle Style = !IsWindowEnabled(hCtl)                                ? CellStyle::Disabled
                          : Pressed.hWnd == hCtl && Pressed.What == Part::Face ? CellStyle::Pressed
                          : bFocused                                           ? CellStyle::FocusedButton
                                                                               : CellStyle::Button;
        std::u32string Label = WithoutMnemonics(DecodeUtf8(C.Text));
        Screen.Fill(Face.Y, Face.X, Face.Width, U' ', Style);
        Screen.Put(Face.Y, Face.X, U'[', Style);
        Screen.Put(Face.Y, Face.X + Face.Width - 1, U']', Style);
        Screen.Write(Face.Y, Face.X + (Face.Width - static_cast<int>(Label.size())) / 2, Label, Style);
        break;
    }
    case ControlKind::Static:
        DrawStatic(hCtl, C);
        break;
    case ControlKind::StaticIcon: {
        auto Picture = Pictures.find(hCtl);
        if (Picture == Pictures.end())
            break;
        Rect Cells = ScreenBounds(C);
        for (int r = 0; r < Cells.Height; ++r)
            for (int c = 0; c < Cells.Width; ++c)
                if (Cell *lpCell = Screen.At(Cells.Y + r, Cells.X + c))
                    *lpCell = Picture->second[static_cast<size_t>(r) * static_cast<size_t>(Cells.Width) + static_cast<size_t>(c)];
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
    const KeptDialog &D = Dialogs.at(hDlg);
    Placement P = Place(hDlg);
    DrawFrame(P.Frame, DecodeUtf8(D.Title), bActive, (D.Style & DS_MODALFRAME) != 0, (D.Style & WS_SYSMENU) != 0);
    /* The close mark held down is drawn pressed, as a button is. */
    if (int nRow = 0, nCol = 0; Pressed.hWnd == hDlg && Pressed.What == Part::Close && FindPart(hDlg, Part::Close, nRow, nCol))
        Screen.Write(nRow, nCol - 1, CLOSE_MARK, CellStyle::Pressed);
    if (P.nMenuRow >= 0)
        DrawMenuBar(hDlg, P.nMenuRow);
    /* The first control of the template lies on top, as in a window. */
    for (auto It = D.Controls.rbegin(); It != D.Controls.rend(); ++It) {
        auto Found = Controls.find(*It);
        if (Found != Controls.end() && IsControlShown(*It))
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
    if (!BoxLayouts.empty()) {
        const BoxLayout &Box = BoxLayouts.back();
        Rect Face = ButtonOfBox(Box, Box.lpWalk->Focus());
        Screen.Cursor = {Face.Y, Face.X + 2, true};
    } else if (Menu.Dialog()) {
        PlaceCursorInMenu();
    } else if (const KeptControl *lpCtl = FindControl(hFocus);
               lpCtl && IsWindowEnabled(hFocus) && !Dialogs.at(lpCtl->hDlg).bMinimized) {
        if (lpCtl->Kind == ControlKind::Edit) {
            FieldView::Shown Shown;
            Rect Text = EditText(hFocus, *lpCtl, Shown);
            Screen.Cursor = {Text.Y, Text.X + Views.at(hFocus).CursorCell(lpCtl->Edit), true};
        } else if (lpCtl->Kind == ControlKind::Button) {
            Rect Face = ButtonFace(*lpCtl);
            int nLabel = static_cast<int>(WithoutMnemonics(DecodeUtf8(lpCtl->Text)).size());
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
    for (const auto &[hCtl, C] : Controls)
        if (IsDisplayLine(C.Kind, C.Style))
            Views.at(hCtl).SetCells(C.Edit, ScreenBounds(C).Width);
    if (TooSmall()) {
        DrawTooSmall();
        return Screen;
    }
    HWND hActive = ActiveDialog();
    int nIconCol = 0;
    for (HWND hDlg : ZOrder) {
        const KeptDialog &D = Dialogs.at(hDlg);
        if (!D.bVisible)
            continue;
        if (D.bMinimized) {
            /* A minimised dialog is its title at the foot of the screen,
               where Windows leaves its icon. */
            std::u32string Icon = U"[" + DecodeUtf8(D.Title) + U"]";
            Screen.Write(Screen.Rows() - 1, nIconCol, Icon, hDlg == hActive ? CellStyle::ActiveCaption : CellStyle::Caption);
            nIconCol += static_cast<int>(Icon.size()) + 1;
            continue;
        }
        DrawDialog(hDlg, hDlg == hActive);
    }
    DrawMenu();
    for (const BoxLayout &Box : BoxLayouts)
        DrawMessageBox(Box);
    PlaceCursor();
    return Screen;
}

void TtyBackend::Present() { Term.Present(Screen); }

} // namespace win16
