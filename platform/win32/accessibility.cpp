/* accessibility.cpp, Windows build: names for a dialog's fields and spin bars, and live regions for the texts the program writes, through Windows' dynamic annotation. */
#include "accessibility.h"

#include "window_kind.h"

#include <objbase.h>
/* The annotation service's identifiers defined here, from oleacc.h: the
   uuid library holds them in one object with every other identifier
   Windows has, which would grow the program by 40 KB. */
#include <initguid.h>
#include <oleacc.h>

#include <cwchar>

namespace {

/* UI Automation's LiveSetting property and its polite value, as Microsoft
   documents them (LiveSetting_Property_GUID, LiveSetting.Polite); Debian's
   mingw-w64 headers do not carry them. */
const GUID LIVE_SETTING_PROPERTY = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
enum { LIVE_SETTING_POLITE = 1 };

/* The name of a read-only field while it is empty, as on Linux. */
const WCHAR EMPTY_DISPLAY_NAME[] = L"Result";

/* What the layer annotates: every control's name, and a live region's setting. */
const MSAAPROPID ANNOTATED[] = {PROPID_ACC_NAME, LIVE_SETTING_PROPERTY};

/* Windows' annotation service, made on first use on the program's one
   thread and kept for the program's life; null when Windows offers none. */
IAccPropServices *Annotations()
{
    static IAccPropServices *lpServices;
    static bool bTried;
    if (!bTried) {
        bTried = true;
        /* A thread that already chose its apartment keeps it; COM serves either. */
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void **>(&lpServices))))
            lpServices = nullptr;
    }
    return lpServices;
}

/* A window's text as UTF-16 on Windows' heap, or nullptr when it has none
   or the heap has no room. */
WCHAR *TextOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    const int nLength = GetWindowTextLengthW(hWnd);
    auto *lpText = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (nLength + 1) * sizeof(WCHAR)));
    if (lpText)
        GetWindowTextW(hWnd, lpText, nLength + 1);
    return lpText;
}

void FreeText(WCHAR *lpText) { HeapFree(GetProcessHeap(), 0, lpText); }

bool IsReadOnlyField(HWND hWnd) { return IsClass(hWnd, "Edit") && (StyleOf(hWnd) & ES_READONLY); }

/* A static control that shows text, not a picture or a frame, and has some. */
bool IsLabel(HWND hWnd)
{
    if (!IsClass(hWnd, "Static") || GetWindowTextLengthW(hWnd) == 0)
        return false;
    switch (StyleOf(hWnd) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    }
    return false;
}

RECT RectOf(HWND hWnd)
{
    RECT Rect{};
    GetWindowRect(hWnd, &Rect);
    return Rect;
}

/* The nearest sibling of hOf on its row (vertical extents overlapping) and
   to its left that Wanted accepts, or null: the rule the layer's dialogs
   name a field's label and a spin bar's field by on Linux. */
template <typename IsWanted> HWND NearestOnTheLeft(HWND hOf, IsWanted Wanted)
{
    const RECT Of = RectOf(hOf);
    HWND hBest = nullptr;
    LONG nBestLeft = 0;
    for (HWND hWnd = GetWindow(GetParent(hOf), GW_CHILD); hWnd; hWnd = GetWindow(hWnd, GW_HWNDNEXT)) {
        const RECT Rect = RectOf(hWnd);
        const bool bOnRow = Rect.top < Of.bottom && Of.top < Rect.bottom;
        if (hWnd != hOf && bOnRow && Rect.left < Of.left && (!hBest || Rect.left > nBestLeft) && Wanted(hWnd)) {
            hBest = hWnd;
            nBestLeft = Rect.left;
        }
    }
    return hBest;
}

/* The label of a field that takes input: the one on its row, else the
   static text just before it in the dialog's order. A read-only field
   takes only one on its row. */
HWND LabelOf(HWND hField)
{
    HWND hLabel = NearestOnTheLeft(hField, IsLabel);
    if (!hLabel && !IsReadOnlyField(hField)) {
        for (HWND hWnd = GetWindow(hField, GW_HWNDPREV); hWnd && !hLabel; hWnd = GetWindow(hWnd, GW_HWNDPREV))
            if (IsLabel(hWnd))
                hLabel = hWnd;
    }
    return hLabel;
}

/* The field a spin bar steps: the nearest edit field on its row to its left. */
HWND FieldSteppedBy(HWND hBar)
{
    if (!hBar || !IsClass(hBar, "ScrollBar"))
        return nullptr;
    return NearestOnTheLeft(hBar, [](HWND hWnd) { return IsClass(hWnd, "Edit") != 0; });
}

/* A label's text as a name, written into Name (nMax characters with its
   end): without mnemonic marks and a trailing colon or spaces. */
void NameFromLabel(HWND hLabel, WCHAR *lpName, int nMax)
{
    WCHAR *lpText = TextOf(hLabel);
    int nAt = 0;
    for (const WCHAR *lpFrom = lpText ? lpText : L""; *lpFrom && nAt < nMax - 1; ++lpFrom) {
        if (*lpFrom == L'&' && *++lpFrom == L'\0')
            break;
        lpName[nAt++] = *lpFrom;
    }
    while (nAt > 0 && (lpName[nAt - 1] == L':' || lpName[nAt - 1] == L' '))
        --nAt;
    lpName[nAt] = L'\0';
    FreeText(lpText);
}

void SetName(HWND hWnd, const WCHAR *lpName)
{
    if (IAccPropServices *lpServices = Annotations())
        lpServices->SetHwndPropStr(hWnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, lpName);
}

void MakeLiveRegion(HWND hWnd)
{
    IAccPropServices *lpServices = Annotations();
    if (!lpServices)
        return;
    VARIANT Polite{};
    Polite.vt = VT_I4;
    Polite.lVal = LIVE_SETTING_POLITE;
    lpServices->SetHwndProp(hWnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, LIVE_SETTING_PROPERTY, Polite);
}

void TellLiveRegionChanged(HWND hWnd)
{
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

/* Names a read-only field after its text, "Result" while it has none; true
   when it has none. */
bool NameDisplay(HWND hEdit)
{
    WCHAR *lpText = TextOf(hEdit);
    const bool bEmpty = !lpText || !*lpText;
    SetName(hEdit, bEmpty ? EMPTY_DISPLAY_NAME : lpText);
    FreeText(lpText);
    return bEmpty;
}

/* Names a field after its label (a read-only one after its text) and a
   spin bar after the field it steps; a field with no label keeps the name
   Windows gives it. */
void DescribeControl(HWND hWnd)
{
    enum { MOST_NAME = 128, STEP_PREFIX = 5 };
    WCHAR szName[STEP_PREFIX + MOST_NAME] = L"Step ";
    if (IsReadOnlyField(hWnd)) {
        NameDisplay(hWnd);
        MakeLiveRegion(hWnd);
    } else if (IsClass(hWnd, "Edit")) {
        if (HWND hLabel = LabelOf(hWnd)) {
            NameFromLabel(hLabel, szName, MOST_NAME);
            SetName(hWnd, szName);
        }
    } else if (HWND hField = FieldSteppedBy(hWnd)) {
        HWND hLabel = LabelOf(hField);
        if (hLabel) {
            NameFromLabel(hLabel, szName + STEP_PREFIX, MOST_NAME);
            SetName(hWnd, szName);
        }
        MakeLiveRegion(hField);
    }
}

} // namespace

void DescribeControls(HWND hDlg)
{
    for (HWND hWnd = GetWindow(hDlg, GW_CHILD); hWnd; hWnd = GetWindow(hWnd, GW_HWNDNEXT))
        DescribeControl(hWnd);
}

void ForgetControls(HWND hDlg)
{
    IAccPropServices *lpServices = Annotations();
    if (!lpServices)
        return;
    for (HWND hWnd = GetWindow(hDlg, GW_CHILD); hWnd; hWnd = GetWindow(hWnd, GW_HWNDNEXT))
        lpServices->ClearHwndProps(hWnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, ANNOTATED,
                                   sizeof ANNOTATED / sizeof ANNOTATED[0]);
}

TextBefore::TextBefore(HWND hWindow) : hWnd(hWindow), lpText(TextOf(hWindow)) {}

TextBefore::~TextBefore() { FreeText(lpText); }

bool TextBefore::Changed() const
{
    if (!hWnd || !lpText)
        return false;
    WCHAR *lpNow = TextOf(hWnd);
    /* Unit by unit: a comparison by the user's language takes some
       different texts for the same. */
    const bool bChanged = lpNow && std::wcscmp(lpNow, lpText) != 0;
    FreeText(lpNow);
    return bChanged;
}

void DisplayChanged(HWND hEdit)
{
    const bool bEmpty = NameDisplay(hEdit);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hEdit, OBJID_CLIENT, CHILDID_SELF);
    if (!bEmpty && IsWindowVisible(hEdit))
        TellLiveRegionChanged(hEdit);
}

StepWatch::StepWatch(HWND hBar) : hField(FieldSteppedBy(hBar)), Before(hField) {}

StepWatch::~StepWatch()
{
    if (hField && IsWindow(hField) && GetFocus() != hField && Before.Changed())
        TellLiveRegionChanged(hField);
}
