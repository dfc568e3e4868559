// tty_backend.cpp: the terminal backend's windows: dialogs and controls, their text, visibility, focus and keys.
#include "tty_backend.h"

#include <algorithm>

namespace win16 {

namespace {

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

/* An icon as a mosaic of half-cell blocks in its own colours: each cell
   shows the upper and lower half of its part of the picture. */
std::vector<Cell> Mosaic(const IconPicture &Picture, int nCols, int nRows)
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

} // namespace

TtyBackend::TtyBackend(Terminal &Terminal) : Term(Terminal) {}

/* A character is one cell wide and one tall: a dialog unit is then a
   quarter of a column and an eighth of a row, and the layer's pixels are
   cells. */
BaseUnits TtyBackend::DialogBaseUnits() { return {1, 1}; }

bool TtyBackend::CreateDialogWindow(HWND hDlg, const DialogParams &Params)
{
    DialogWindow D;
    D.Title = DecodeUtf8(Params.Title);
    D.Client = Params.Client;
    D.Style = Params.Style;
    AddDialog(hDlg, std::move(D), Params.Owner);
    return true;
}

bool TtyBackend::CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params)
{
    if (!FindDialogWindow(hDlg) || !KeptControl::Keeps(Params.Kind))
        return false;
    ControlWindow C;
    C.Take(hDlg, Params);
    C.Bounds = Params.Bounds;
    C.Units = Params.TemplateBounds;
    if (C.Kind == ControlKind::Edit) {
        C.Edit.Configure(C.Bounds.Width, (Params.Style & ES_AUTOHSCROLL) != 0, (Params.Style & ES_READONLY) != 0);
        C.Edit.SetText(DecodeUtf8(Params.Text));
    } else
        C.Text = DecodeUtf8(Params.Text);
    if (C.Kind == ControlKind::StaticIcon && Params.Icon)
        C.Picture = Mosaic(*Params.Icon, std::max(0, C.Bounds.Width), std::max(0, C.Bounds.Height));
    AddControl(hCtl, std::move(C));
    return true;
}

void TtyBackend::DestroyWindow(HWND hWnd)
{
    if (!Forget(hWnd))
        return;
    if (Menu.Dialog() == hWnd)
        Menu.Close();
    if (Held.hWnd == hWnd || !FindControl(Held.hWnd))
        Held = HeldPart();
    /* What had the focus is gone without a word; the next active dialog's
       control gets it and is told. */
    ApplyFocus();
}

void TtyBackend::SetControlText(HWND hCtl, ControlWindow &C, std::u32string Text)
{
    if (C.Kind != ControlKind::Edit) {
        C.Text = std::move(Text);
        return;
    }
    bool bChanged = Text != C.Edit.Text();
    C.Edit.SetText(std::move(Text));
    /* A field tells its dialog of every change of its text, the program's
       own included, as a window's does. */
    if (bChanged)
        OnEditChanged(hCtl);
}

void TtyBackend::SetText(HWND hWnd, const std::string &Utf8)
{
    if (ControlWindow *lpCtl = FindControl(hWnd))
        SetControlText(hWnd, *lpCtl, DecodeUtf8(Utf8));
    else if (DialogWindow *lpDlg = FindDialogWindow(hWnd))
        lpDlg->Title = DecodeUtf8(Utf8);
}

std::string TtyBackend::GetText(HWND hWnd)
{
    if (ControlWindow *lpCtl = FindControl(hWnd))
        return EncodeUtf8(lpCtl->Kind == ControlKind::Edit ? lpCtl->Edit.Text() : lpCtl->Text);
    if (DialogWindow *lpDlg = FindDialogWindow(hWnd))
        return EncodeUtf8(lpDlg->Title);
    return std::string();
}

void TtyBackend::Show(HWND hWnd, int nCmdShow)
{
    if (!ShowState(hWnd, nCmdShow))
        return;
    if (Menu.Dialog() == hWnd && nCmdShow == SW_HIDE)
        Menu.Close();
    ApplyFocus();
}

void TtyBackend::Update(HWND)
{
    Draw();
    Present();
}

bool TtyBackend::IsVisible(HWND hWnd) { return Visible(hWnd); }

Rect TtyBackend::ClientArea(HWND hDlg)
{
    if (!FindDialogWindow(hDlg))
        return {};
    return Place(hDlg).Client;
}

void TtyBackend::SetEnabled(HWND hWnd, bool bEnabled)
{
    if (ControlWindow *lpCtl = FindControl(hWnd))
        lpCtl->bEnabled = bEnabled;
    else if (DialogWindow *lpDlg = FindDialogWindow(hWnd)) {
        lpDlg->bInputEnabled = bEnabled;
        if (!bEnabled && Menu.Dialog() == hWnd)
            Menu.Close();
    }
}

void TtyBackend::ApplyFocus() { MoveFocus(FocusTarget()); }

void TtyBackend::SetFocus(HWND hWnd)
{
    if (FocusWithin(hWnd))
        ApplyFocus();
}

/* A click gives a field or button the focus, as in a window. */
void TtyBackend::FocusControl(HWND hCtl)
{
    ControlWindow *lpCtl = FindControl(hCtl);
    if (lpCtl && lpCtl->bEnabled)
        SetFocus(hCtl);
}

HWND TtyBackend::GetFocus() { return hFocus; }

void TtyBackend::SelectAllText(HWND hEdit)
{
    ControlWindow *lpCtl = FindControl(hEdit);
    if (lpCtl && lpCtl->Kind == ControlKind::Edit)
        lpCtl->Edit.SelectAll();
}

void TtyBackend::SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Items)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg)
        return;
    if (Menu.Dialog() == hDlg)
        Menu.Close();
    lpDlg->Menu = Items;
}

/* A dialog shows no icon of its own in a terminal: there is no title-bar
   picture or task bar to put it in. */
void TtyBackend::SetIcon(HWND, HICON, const IconPicture *) {}

/* A terminal's screen reader reads the screen itself, where the text is. */
void TtyBackend::Announce(HWND, const std::string &) {}

/* A field types a key's character, or moves and edits by its key; a
   button is pressed by Space. Keys act as they go down. */
void TtyBackend::DeliverKey(HWND hCtl, const KeyInput &Key)
{
    ControlWindow *lpCtl = FindControl(hCtl);
    if (!lpCtl || !lpCtl->bEnabled || !Key.bDown)
        return;
    switch (lpCtl->Kind) {
    case ControlKind::Edit:
        if (EditByKey(lpCtl->Edit, Key))
            OnEditChanged(hCtl);
        break;
    case ControlKind::Button:
        if (Key.VirtualKey == VK_SPACE)
            OnButtonClicked(hCtl);
        break;
    default:
        break;
    }
}

void TtyBackend::WakeUp() { Term.Wake(); }

} // namespace win16
