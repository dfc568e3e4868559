// tty_backend.cpp: the terminal backend's windows: cells for the layer's pixels, each field's view, each icon's mosaic, and the screen shown before every wait.
#include "tty_backend.h"

#include <algorithm>

namespace win16 {

TtyBackend::TtyBackend(Terminal &Terminal) : Term(Terminal) {}

/* A character is one cell wide and one tall: a dialog unit is then a
   quarter of a column and an eighth of a row, and the layer's pixels are
   cells. */
BaseUnits TtyBackend::DialogBaseUnits() { return {1, 1}; }

FieldMeasure TtyBackend::FieldMeasureOf(const ControlParams &Params)
{
    return FieldView::CellMeasure(Params.Bounds.Width, (Params.Style & ES_AUTOHSCROLL) != 0);
}

void TtyBackend::ControlAdded(HWND hCtl, const ControlParams &Params)
{
    if (Params.Kind == ControlKind::Edit)
        Views.emplace(hCtl, FieldView(Params.Bounds.Width));
    if (Params.Kind == ControlKind::StaticIcon && Params.Icon)
        Pictures[hCtl] = Mosaic(*Params.Icon, std::max(0, Params.Bounds.Width), std::max(0, Params.Bounds.Height));
}

/* A dialog's controls go with it. */
void TtyBackend::WindowRemoved(HWND)
{
    std::erase_if(Views, [this](const auto &Entry) { return !FindControl(Entry.first); });
    std::erase_if(Pictures, [this](const auto &Entry) { return !FindControl(Entry.first); });
    if (!FindControl(Pressed.hWnd) && !FindDialogWindow(Pressed.hWnd))
        Pressed = PressedPart();
}

void TtyBackend::FieldChanged(HWND hEdit)
{
    auto View = Views.find(hEdit);
    if (const KeptControl *lpCtl = FindControl(hEdit); lpCtl && View != Views.end())
        View->second.Follow(lpCtl->Edit);
}

void TtyBackend::Update(HWND)
{
    Draw();
    Present();
}

Rect TtyBackend::ClientArea(HWND hDlg)
{
    if (!FindDialogWindow(hDlg))
        return {};
    return Place(hDlg).Client;
}

/* A terminal's screen reader reads the screen itself, where the text is. */
void TtyBackend::Announce(HWND, const std::string &) {}

void TtyBackend::WakeUp() { Term.Wake(); }

} // namespace win16
