/* edit_fields.cpp, Windows build: edit fields that never show a cut number as another: a read-only line drawn smaller, a cut text marked with an ellipsis, and input held to what a field can show. */
#include "edit_fields.h"

#include "accessibility.h"
#include "window_kind.h"

#include <algorithm>
#include <utility>

namespace {

/* The window property that holds a field's Field. */
const char FIELD[] = "Velmora.EditField";

/* The smallest a read-only line is drawn, in percent of the dialog font's
   size, and the step it shrinks by. */
enum { SMALLEST_LINE_PERCENT = 50, SHRINK_STEP_PERCENT = 5 };

/* A program's text is at most 24 characters; a field never takes fewer
   typed ones, so that editing such a text behaves as without a limit. */
enum { FEWEST_INPUT_CHARACTERS = 32 };

/* What the layer keeps for a field, on Windows' heap, zeroed. */
struct Field {
    WNDPROC lpfnEdit;  /* the edit control's own procedure */
    HFONT hDialogFont; /* the font the dialog gave it, 0 for the system font */
    HFONT hSmaller;    /* the smaller font of a read-only line, made here; 0 when none */
};

Field *FieldOf(HWND hEdit) { return static_cast<Field *>(GetPropA(hEdit, FIELD)); }

/* A field's text, read whole. Windows' own heap, not the C++ library's,
   holds it: the layer then needs no exceptions, and the program stays small. */
class FieldText {
public:
    explicit FieldText(HWND hEdit)
        : nLength(GetWindowTextLengthA(hEdit)),
          lpText(static_cast<char *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, nLength + 1)))
    {
        if (lpText)
            GetWindowTextA(hEdit, lpText, nLength + 1);
        else
            nLength = 0;
    }
    ~FieldText() { HeapFree(GetProcessHeap(), 0, lpText); }
    FieldText(const FieldText &) = delete;
    FieldText &operator=(const FieldText &) = delete;
    const char *Text() const { return lpText ? lpText : ""; }
    int Length() const { return nLength; }
    /* Replaces the characters from nFrom up to nTo with cTyped, or with
       nothing when cTyped is 0; false when there was no room to. */
    bool Replace(int nFrom, int nTo, char cTyped)
    {
        if (!lpText || nFrom < 0 || nFrom > nTo || nTo > nLength)
            return false;
        if (cTyped) {
            char *lpLonger = static_cast<char *>(HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, lpText, nLength + 2));
            if (!lpLonger)
                return false;
            lpText = lpLonger;
        }
        const int nInserted = cTyped ? 1 : 0;
        MoveMemory(lpText + nFrom + nInserted, lpText + nTo, nLength - nTo + 1);
        if (cTyped)
            lpText[nFrom] = cTyped;
        nLength += nInserted - (nTo - nFrom);
        return true;
    }

private:
    int nLength;
    char *lpText;
};

HFONT FontOf(HWND hEdit)
{
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hEdit, WM_GETFONT, 0, 0));
    return hFont ? hFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

/* Where the edit control draws its text. */
RECT TextRect(HWND hEdit)
{
    RECT Rect{};
    SendMessageA(hEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&Rect));
    return Rect;
}

/* Runs Measure(hDC) with hFont selected into a device context of hEdit. */
template <typename Measure> auto WithFont(HWND hEdit, HFONT hFont, Measure Measured)
{
    HDC hDC = GetDC(hEdit);
    HGDIOBJ hPrevious = SelectObject(hDC, hFont);
    auto Result = Measured(hDC);
    SelectObject(hDC, hPrevious);
    ReleaseDC(hEdit, hDC);
    return Result;
}

LONG WidthIn(HWND hEdit, HFONT hFont, const char *lpText, int nLength)
{
    return WithFont(hEdit, hFont, [&](HDC hDC) {
        SIZE Size{};
        GetTextExtentPoint32A(hDC, lpText, nLength, &Size);
        return Size.cx;
    });
}

LONG RoomIn(HWND hEdit)
{
    const RECT Rect = TextRect(hEdit);
    return Rect.right - Rect.left;
}

bool FitsIn(HWND hEdit, HFONT hFont, const FieldText &Text)
{
    return WidthIn(hEdit, hFont, Text.Text(), Text.Length()) <= RoomIn(hEdit);
}

bool TextFits(HWND hEdit) { return FitsIn(hEdit, FontOf(hEdit), FieldText(hEdit)); }

/* Sets the edit control's font past the layer, which would otherwise take
   it for the dialog's. */
void GiveFont(HWND hEdit, const Field &F, HFONT hFont)
{
    CallWindowProcA(F.lpfnEdit, hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
}

/* The dialog's font at nPercent of its size. A raster font (the system font
   on Windows) has few sizes, so the smaller one is a TrueType font. */
HFONT ScaledFont(HFONT hDialogFont, int nPercent)
{
    LOGFONTA Font{};
    GetObjectA(hDialogFont ? hDialogFont : GetStockObject(SYSTEM_FONT), sizeof Font, &Font);
    Font.lfHeight = MulDiv(Font.lfHeight, nPercent, 100);
    Font.lfWidth = MulDiv(Font.lfWidth, nPercent, 100);
    Font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    return CreateFontIndirectA(&Font);
}

/* A read-only line cannot be scrolled through, so a text wider than it,
   which only the program can write there, is drawn smaller until it fits,
   no smaller than half the dialog font's size. */
void FitReadOnlyLine(HWND hEdit, Field &F)
{
    HFONT hPrevious = F.hSmaller;
    F.hSmaller = nullptr;
    GiveFont(hEdit, F, F.hDialogFont);
    const FieldText Text(hEdit);
    if (!FitsIn(hEdit, FontOf(hEdit), Text)) {
        for (int nPercent = 100 - SHRINK_STEP_PERCENT; nPercent >= SMALLEST_LINE_PERCENT; nPercent -= SHRINK_STEP_PERCENT) {
            HFONT hSmaller = ScaledFont(F.hDialogFont, nPercent);
            if (hSmaller && (FitsIn(hEdit, hSmaller, Text) || nPercent - SHRINK_STEP_PERCENT < SMALLEST_LINE_PERCENT)) {
                F.hSmaller = hSmaller;
                GiveFont(hEdit, F, hSmaller);
                break;
            }
            if (hSmaller)
                DeleteObject(hSmaller);
        }
    }
    if (hPrevious)
        DeleteObject(hPrevious);
}

/* The most characters the field could ever show: its width in its narrowest
   character, and one cut at the edge. */
int MostShown(HWND hEdit)
{
    const RECT Rect = TextRect(hEdit);
    const int nNarrowest = WithFont(hEdit, FontOf(hEdit), [](HDC hDC) {
        INT Widths[224] = {};
        GetCharWidth32A(hDC, 32, 255, Widths);
        int nLeast = 0;
        for (INT nWidth : Widths)
            if (nWidth > 0 && (nLeast == 0 || nWidth < nLeast))
                nLeast = nWidth;
        return nLeast > 0 ? nLeast : 1;
    });
    return (Rect.right - Rect.left) / nNarrowest + 1;
}

void Fit(HWND hEdit, Field &F)
{
    const DWORD dwStyle = StyleOf(hEdit);
    if (dwStyle & ES_READONLY)
        FitReadOnlyLine(hEdit, F);
    else if (!(dwStyle & ES_AUTOHSCROLL))
        SendMessageA(hEdit, EM_LIMITTEXT, std::max<int>(MostShown(hEdit), FEWEST_INPUT_CHARACTERS), 0);
}

/* The text from its start, as the edit control would draw it, with an
   ellipsis where the field cuts it. */
void PaintCut(HWND hEdit)
{
    PAINTSTRUCT Paint;
    HDC hDC = BeginPaint(hEdit, &Paint);
    const DWORD dwStyle = StyleOf(hEdit);
    const bool bEnabled = IsWindowEnabled(hEdit) != 0;
    /* An edit control asks its parent for its colours as Windows' own does:
       as a static control when it is read-only or disabled. */
    const UINT uColours = (dwStyle & ES_READONLY) || !bEnabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH hBackground = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(hEdit), uColours, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hEdit)));
    RECT Client;
    GetClientRect(hEdit, &Client);
    FillRect(hDC, &Client, hBackground ? hBackground : GetSysColorBrush(COLOR_WINDOW));
    if (!bEnabled)
        SetTextColor(hDC, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hPrevious = SelectObject(hDC, FontOf(hEdit));
    RECT Rect = TextRect(hEdit);
    const UINT uAlign = (dwStyle & ES_CENTER) ? DT_CENTER : (dwStyle & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
    /* Without DT_MODIFYSTRING, DrawText leaves the text as it is. */
    const FieldText Text(hEdit);
    DrawTextA(hDC, const_cast<char *>(Text.Text()), Text.Length(), &Rect,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_TOP | uAlign);
    SelectObject(hDC, hPrevious);
    EndPaint(hEdit, &Paint);
}

/* The selection's start and end (the character after it), the lesser first. */
std::pair<int, int> SelectionOf(HWND hEdit)
{
    DWORD dwFrom = 0, dwTo = 0;
    SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwFrom), reinterpret_cast<LPARAM>(&dwTo));
    return {static_cast<int>(std::min(dwFrom, dwTo)), static_cast<int>(std::max(dwFrom, dwTo))};
}

/* A field that does not scroll sideways, holding a text of the program's
   that is wider than itself: the edit control would cut characters from
   the text's end at the next key, so that a number would read as another. */
bool HoldsOverlongText(HWND hEdit)
{
    const DWORD dwStyle = StyleOf(hEdit);
    return !(dwStyle & (ES_AUTOHSCROLL | ES_READONLY)) && !TextFits(hEdit);
}

/* An edit of such a text, done by the layer: a typed character replaces
   the selection, Backspace and Delete remove it or the character before or
   after the caret. It is taken when it leaves the text no wider, or
   fitting, and the text stays whole otherwise. */
void EditOverlongText(HWND hEdit, char cTyped, bool bBackward, bool bForward)
{
    FieldText Text(hEdit);
    auto [nFrom, nTo] = SelectionOf(hEdit);
    if (nFrom == nTo && bBackward)
        nFrom = std::max(nFrom - 1, 0);
    else if (nFrom == nTo && bForward)
        nTo = std::min(nTo + 1, Text.Length());
    const HFONT hFont = FontOf(hEdit);
    const LONG nBefore = WidthIn(hEdit, hFont, Text.Text(), Text.Length());
    if (!Text.Replace(nFrom, nTo, cTyped))
        return;
    const LONG nAfter = WidthIn(hEdit, hFont, Text.Text(), Text.Length());
    if (nAfter > nBefore && nAfter > RoomIn(hEdit))
        return;
    SetWindowTextA(hEdit, Text.Text());
    const int nCaret = nFrom + (cTyped ? 1 : 0);
    SendMessageA(hEdit, EM_SETSEL, nCaret, nCaret);
}

/* A paste into such a text is left to the edit control only when what is
   left of the text once the selection goes fits the field. */
bool PasteWouldCut(HWND hEdit)
{
    FieldText Text(hEdit);
    const auto [nFrom, nTo] = SelectionOf(hEdit);
    return !Text.Replace(nFrom, nTo, 0) || !FitsIn(hEdit, FontOf(hEdit), Text);
}

bool PlainKey() { return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0; }

LRESULT CALLBACK FieldProc(HWND hEdit, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Field *F = FieldOf(hEdit);
    switch (uMsg) {
    case WM_PAINT:
        if (GetFocus() != hEdit && !TextFits(hEdit)) {
            PaintCut(hEdit);
            return 0;
        }
        break;
    case WM_SETFONT:
        F->hDialogFont = reinterpret_cast<HFONT>(wParam);
        break;
    case WM_CHAR:
        if ((wParam == VK_BACK || wParam >= ' ') && wParam != 0x7F && HoldsOverlongText(hEdit)) {
            EditOverlongText(hEdit, wParam == VK_BACK ? 0 : static_cast<char>(wParam), wParam == VK_BACK, false);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && PlainKey() && HoldsOverlongText(hEdit)) {
            EditOverlongText(hEdit, 0, false, true);
            return 0;
        }
        break;
    case WM_PASTE:
        if (HoldsOverlongText(hEdit) && PasteWouldCut(hEdit))
            return 0;
        break;
    case WM_NCDESTROY: {
        LRESULT Result = CallWindowProcA(F->lpfnEdit, hEdit, uMsg, wParam, lParam);
        SetWindowLongPtrA(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(F->lpfnEdit));
        RemovePropA(hEdit, FIELD);
        if (F->hSmaller)
            DeleteObject(F->hSmaller);
        HeapFree(GetProcessHeap(), 0, F);
        return Result;
    }
    }
    /* Only the program writes a read-only field: a new text there is told
       to screen readers. */
    const TextBefore Before(uMsg == WM_SETTEXT && (StyleOf(hEdit) & ES_READONLY) ? hEdit : nullptr);
    LRESULT Result = CallWindowProcA(F->lpfnEdit, hEdit, uMsg, wParam, lParam);
    if (Before.Changed())
        DisplayChanged(hEdit);
    switch (uMsg) {
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_SIZE:
        Fit(hEdit, *F);
        [[fallthrough]];
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        /* Whether the cut text is marked may have changed with any of them. */
        InvalidateRect(hEdit, nullptr, TRUE);
        break;
    }
    return Result;
}

bool IsSingleLineEdit(HWND hWnd) { return IsClass(hWnd, "Edit") && !(StyleOf(hWnd) & ES_MULTILINE); }

} // namespace

void FitEditFields(HWND hDlg)
{
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (!IsSingleLineEdit(hChild) || FieldOf(hChild))
            continue;
        auto *F = static_cast<Field *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Field)));
        if (!F)
            continue;
        F->hDialogFont = reinterpret_cast<HFONT>(SendMessageA(hChild, WM_GETFONT, 0, 0));
        SetPropA(hChild, FIELD, F);
        F->lpfnEdit = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hChild, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
        Fit(hChild, *F);
    }
}
