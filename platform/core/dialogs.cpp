// dialogs.cpp: dialogs from templates, modeless and modal, their controls, and the window services on them.
#include "ansi.h"
#include "labels.h"
#include "layer.h"

#include <algorithm>

namespace win16 {

namespace {

ControlKind KindOf(const DialogItemTemplate &Item)
{
    if (!Item.Class.IsOrdinal)
        return ControlKind::Other;
    switch (Item.Class.Ordinal) {
    case CLASS_BUTTON:
        return ControlKind::Button;
    case CLASS_EDIT:
        return ControlKind::Edit;
    case CLASS_STATIC:
        return (Item.Style & 0x0F) == SS_ICON ? ControlKind::StaticIcon : ControlKind::Static;
    case CLASS_SCROLLBAR:
        return ControlKind::ScrollBar;
    }
    return ControlKind::Other;
}

/* A template the layer can build: every control of a class it has. One
   that is not is refused whole, before any window exists. */
bool HasOnlyKnownControls(const DialogTemplate &Template)
{
    return std::none_of(Template.Items.begin(), Template.Items.end(),
                        [](const DialogItemTemplate &Item) { return KindOf(Item) == ControlKind::Other; });
}

/* a * b / c rounded to the nearest, as dialog units are converted. */
int MulDiv(int a, int b, int c)
{
    long long Product = static_cast<long long>(a) * b;
    return static_cast<int>(Product >= 0 ? (Product + c / 2) / c : -((-Product + c / 2) / c));
}

Rect ToPixels(BaseUnits Units, int x, int y, int cx, int cy)
{
    return {MulDiv(x, Units.X, 4), MulDiv(y, Units.Y, 8), MulDiv(cx, Units.X, 4), MulDiv(cy, Units.Y, 8)};
}

std::string TextOf(const ResourceId &Id) { return Id.IsOrdinal ? std::string() : Id.Name; }

/* A resource named in a template, as a name string ("#12" for a number). */
std::string NameText(const ResourceId &Id) { return Id.IsOrdinal ? "#" + std::to_string(Id.Ordinal) : Id.Name; }

bool IsLabel(const DialogItemTemplate &Item) { return KindOf(Item) == ControlKind::Static && !TextOf(Item.Text).empty(); }

/* A label's text as a name: without mnemonic marks and a trailing colon. */
std::string NameFromLabel(std::string Text)
{
    Text = WithoutMnemonics(std::string_view(Text));
    while (!Text.empty() && (Text.back() == ':' || Text.back() == ' '))
        Text.pop_back();
    return Text;
}

bool OnOneRow(const DialogItemTemplate &A, const DialogItemTemplate &B) { return A.Y < B.Y + B.Cy && B.Y < A.Y + A.Cy; }

/* The nearest item of a kind on an item's row (vertical extents
   overlapping) to its left, or nullptr. */
template <typename IsWanted>
const DialogItemTemplate *NearestOnTheLeft(const DialogTemplate &Template, const DialogItemTemplate &Of, IsWanted Wanted)
{
    const DialogItemTemplate *lpBest = nullptr;
    for (const DialogItemTemplate &Item : Template.Items)
        if (Wanted(Item) && OnOneRow(Item, Of) && Item.X < Of.X && (!lpBest || Item.X > lpBest->X))
            lpBest = &Item;
    return lpBest;
}

/* The label of an edit field or scroll bar: the nearest static text on its
   row to its left, else, for an edit field, the static text just before
   it in the template. A read-only field (a display, such as a result line)
   with no label on its row takes none: the label before it in the template
   belongs to some other field, and its own text says what it is. */
std::string LabelFor(const DialogTemplate &Template, size_t nItem)
{
    const DialogItemTemplate &Field = Template.Items[nItem];
    const DialogItemTemplate *lpBest = NearestOnTheLeft(Template, Field, IsLabel);
    bool bFallBack = KindOf(Field) == ControlKind::Edit && !(Field.Style & ES_READONLY);
    for (size_t i = nItem; !lpBest && bFallBack && i-- > 0;)
        if (IsLabel(Template.Items[i]))
            lpBest = &Template.Items[i];
    return lpBest ? NameFromLabel(TextOf(lpBest->Text)) : std::string();
}

/* The edit field a scroll bar steps: the nearest one on its row to its
   left, as a spin bar stands beside its field. */
WORD BuddyOf(const DialogTemplate &Template, size_t nBar)
{
    const DialogItemTemplate *lpField = NearestOnTheLeft(
        Template, Template.Items[nBar], [](const DialogItemTemplate &Item) { return KindOf(Item) == ControlKind::Edit; });
    return lpField ? lpField->Id : 0;
}

/* What assistive technology calls a control, the same in every backend,
   and no two controls alike: a field by its label, or "Result" for a
   display with none (the line the program writes its answers in); a spin
   bar by what it does to its field; a button by its text; a label by its
   text as shown, colon and all, so that it is not taken for the field it
   labels. An icon has no name: it is decoration, which a backend leaves out. */
std::string AccessibleNameFor(const DialogTemplate &Template, size_t nItem)
{
    const DialogItemTemplate &Item = Template.Items[nItem];
    switch (KindOf(Item)) {
    case ControlKind::Edit: {
        std::string Label = LabelFor(Template, nItem);
        return Label.empty() && (Item.Style & ES_READONLY) ? "Result" : Label;
    }
    case ControlKind::ScrollBar: {
        std::string Label = LabelFor(Template, nItem);
        return BuddyOf(Template, nItem) && !Label.empty() ? "Step " + Label : Label;
    }
    case ControlKind::Button:
        return NameFromLabel(TextOf(Item.Text));
    case ControlKind::Static:
        return WithoutMnemonics(std::string_view(TextOf(Item.Text)));
    default:
        return std::string();
    }
}

/* The dialog that owns hWnd: itself, or a control's dialog. */
HWND TopLevelOf(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return 0;
    return lpWnd->Control == ControlKind::Dialog ? hWnd : lpWnd->Parent;
}

const IconPicture *PictureOf(HICON hIcon)
{
    IconObject *lpIcon = FindIcon(hIcon);
    return lpIcon ? &lpIcon->Picture : nullptr;
}

HWND AddControl(HWND hDlg, const DialogTemplate &Template, size_t nItem, BaseUnits Units)
{
    const DialogItemTemplate &Item = Template.Items[nItem];
    auto lpCtl = std::make_unique<WindowObject>();
    lpCtl->Control = KindOf(Item);
    lpCtl->Style = Item.Style;
    lpCtl->Id = Item.Id;
    lpCtl->Parent = hDlg;
    lpCtl->bEnabled = !(Item.Style & WS_DISABLED);
    if (lpCtl->Control == ControlKind::ScrollBar)
        lpCtl->BuddyId = BuddyOf(Template, nItem);
    ControlParams Params;
    Params.Kind = lpCtl->Control;
    Params.Style = Item.Style;
    Params.Id = Item.Id;
    Params.Bounds = ToPixels(Units, Item.X, Item.Y, Item.Cx, Item.Cy);
    Params.TemplateBounds = {Item.X, Item.Y, Item.Cx, Item.Cy};
    Params.Text = TextOf(Item.Text);
    Params.AccessibleName = AccessibleNameFor(Template, nItem);
    std::optional<IconPicture> Picture;
    if (Params.Kind == ControlKind::StaticIcon) {
        /* An icon static shows the icon resource its text names. */
        const ResourceImage *lpImage = Resources();
        if (lpImage)
            Picture = LoadIconGroup(*lpImage, NameText(Item.Text));
        Params.Icon = Picture ? &*Picture : nullptr;
        Params.Text.clear();
    }
    HWND hCtl = Handles().Add(std::move(lpCtl));
    if (!hCtl)
        return 0;
    if (!CurrentBackend()->CreateControl(hDlg, hCtl, Params)) {
        Handles().Remove(hCtl);
        return 0;
    }
    FindDialog(hDlg)->Children.push_back(hCtl);
    return hCtl;
}

/* Where a dialog goes: its template's place, in dialog units from the
   owner's client area (or the screen without an owner). */
Rect Placement(const DialogTemplate &Template, HWND hOwner, BaseUnits Units)
{
    Rect Client = ToPixels(Units, Template.X, Template.Y, Template.Cx, Template.Cy);
    if (hOwner && !(Template.Style & DS_ABSALIGN)) {
        Rect Origin = CurrentBackend()->ClientArea(hOwner);
        Client.X += Origin.X;
        Client.Y += Origin.Y;
    }
    return Client;
}

/* Creates the dialog and its controls, sends WM_INITDIALOG and sets the
   focus; 0 when the template is missing or malformed or anything fails. */
HWND CreateFromTemplate(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hOwner, DLGPROC lpProc, bool bModal)
{
    Backend *lpBackend = CurrentBackend();
    std::optional<ResourceId> Name = NameOf(lpszTemplate);
    if (!lpBackend || !IsProgramInstance(hInstance) || !Name || (hOwner && !FindWindow(hOwner)))
        return 0;
    std::optional<DialogTemplate> Template = ParseDialogTemplate(FindResource(RES_TYPE_DIALOG, *Name));
    if (!Template || !HasOnlyKnownControls(*Template))
        return 0;
    hOwner = TopLevelOf(hOwner);

    auto lpNew = std::make_unique<WindowObject>();
    lpNew->Control = ControlKind::Dialog;
    lpNew->Style = Template->Style;
    lpNew->Owner = hOwner;
    lpNew->Proc = lpProc;
    lpNew->bModal = bModal;
    HWND hDlg = Handles().Add(std::move(lpNew));
    if (!hDlg)
        return 0;

    BaseUnits Units = lpBackend->DialogBaseUnits();
    DialogParams Params{Template->Title, Placement(*Template, hOwner, Units), static_cast<DWORD>(Template->Style & ~WS_VISIBLE), hOwner,
                        bModal};
    if (!lpBackend->CreateDialogWindow(hDlg, Params)) {
        Handles().Remove(hDlg);
        return 0;
    }
    for (size_t i = 0; i < Template->Items.size(); ++i) {
        if (!AddControl(hDlg, *Template, i, Units)) {
            FreeWindow(hDlg);
            return 0;
        }
    }
    if (const IconPicture *lpIcon = PictureOf(ClassIcon()))
        lpBackend->SetIcon(hDlg, ClassIcon(), lpIcon);
    if (!Template->Menu.IsNone())
        SetMenu(hDlg, LoadMenu(hInstance, NameText(Template->Menu).c_str()));

    std::vector<HWND> Stops = TabStops(hDlg);
    HWND hFirst = Stops.empty() ? 0 : Stops.front();
    BOOL bSetFocus = static_cast<BOOL>(SendToWindow(hDlg, WM_INITDIALOG, hFirst, 0));
    if (!FindDialog(hDlg))
        return 0;
    if (bSetFocus && hFirst)
        SetFocus(hFirst);
    if (Template->Style & WS_VISIBLE)
        ShowWindow(hDlg, SW_SHOWNORMAL);
    return hDlg;
}

void DestroyOwnedDialogs(HWND hOwner)
{
    for (HANDLE h : Handles().All()) {
        WindowObject *lpWnd = FindDialog(h);
        if (lpWnd && lpWnd->Owner == hOwner)
            DestroyWindow(h);
    }
}

} // namespace

std::vector<HWND> TabStops(HWND hDlg)
{
    std::vector<HWND> Stops;
    WindowObject *lpDlg = FindDialog(hDlg);
    if (!lpDlg)
        return Stops;
    for (HWND hCtl : lpDlg->Children) {
        WindowObject *lpCtl = FindWindow(hCtl);
        if (lpCtl && (lpCtl->Style & WS_TABSTOP) && (lpCtl->Style & WS_VISIBLE) && lpCtl->bEnabled)
            Stops.push_back(hCtl);
    }
    return Stops;
}

void FreeWindow(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return;
    if (Backend *lpBackend = CurrentBackend())
        lpBackend->DestroyWindow(hWnd);
    if (lpWnd->Control == ControlKind::Dialog) {
        for (HWND hCtl : lpWnd->Children)
            Handles().Remove(hCtl);
        if (lpWnd->Menu)
            Handles().Remove(lpWnd->Menu);
    } else if (WindowObject *lpDlg = FindDialog(lpWnd->Parent)) {
        std::erase(lpDlg->Children, hWnd);
    }
    Handles().Remove(hWnd);
}

} // namespace win16

using namespace win16;

HWND WINAPI CreateDialog(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    return CreateFromTemplate(hInstance, lpszTemplate, hWndParent, lpDialogFunc, false);
}

int WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hWndOwner, DLGPROC lpDialogFunc)
{
    HWND hDlg = CreateFromTemplate(hInstance, lpszTemplate, hWndOwner, lpDialogFunc, true);
    if (!hDlg)
        return -1;
    HWND hOwner = FindDialog(hDlg)->Owner;
    bool bOwnerWasEnabled = hOwner && IsWindowEnabled(hOwner);
    if (bOwnerWasEnabled)
        EnableWindow(hOwner, FALSE);
    OnScrollHoldLost();
    ShowWindow(hDlg, SW_SHOWNORMAL);

    /* The dialog's own loop, until EndDialog or the quit message, which is
       left for the program's loop. */
    for (WindowObject *lpDlg = FindDialog(hDlg); lpDlg && !lpDlg->bEnded; lpDlg = FindDialog(hDlg)) {
        MSG Msg;
        if (!PeekMessage(&Msg, 0, 0, 0, PM_REMOVE)) {
            WaitForInputOrRepeat(*CurrentBackend());
            continue;
        }
        if (Msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(Msg.wParam));
            break;
        }
        if (!IsDialogMessage(hDlg, &Msg)) {
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    }

    WindowObject *lpDlg = FindDialog(hDlg);
    int nResult = lpDlg && lpDlg->bEnded ? lpDlg->nResult : 0;
    /* The owner takes input again before the dialog goes, so that it
       becomes the active window. */
    if (bOwnerWasEnabled)
        EnableWindow(hOwner, TRUE);
    DestroyWindow(hDlg);
    return nResult;
}

void WINAPI EndDialog(HWND hDlg, int nResult)
{
    WindowObject *lpDlg = FindDialog(hDlg);
    if (!lpDlg)
        return;
    lpDlg->bEnded = true;
    lpDlg->nResult = nResult;
    if (Backend *lpBackend = CurrentBackend()) {
        lpBackend->Show(hDlg, SW_HIDE);
        lpBackend->WakeUp();
    }
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowObject *lpDlg = FindDialog(hDlg);
    if (!lpDlg)
        return 0;
    for (HWND hCtl : lpDlg->Children) {
        WindowObject *lpCtl = FindWindow(hCtl);
        if (lpCtl && lpCtl->Id == static_cast<WORD>(nIDDlgItem))
            return hCtl;
    }
    return 0;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    return lpWnd && lpWnd->Control != ControlKind::Dialog ? lpWnd->Id : 0;
}

int WINAPI GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    if (!FindWindow(hWnd) || !CurrentBackend())
        return 0;
    std::string Text = Utf8ToAnsi(CurrentBackend()->GetText(hWnd));
    int nCount = static_cast<int>(std::min<size_t>(Text.size(), static_cast<size_t>(nMaxCount - 1)));
    Text.copy(lpString, nCount);
    lpString[nCount] = '\0';
    return nCount;
}

void WINAPI SetWindowText(HWND hWnd, LPCSTR lpString)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    Backend *lpBackend = CurrentBackend();
    if (!lpWnd || !lpBackend)
        return;
    const std::string Text = AnsiToUtf8(lpString);
    const bool bChanged = lpBackend->GetText(hWnd) != Text;
    lpBackend->SetText(hWnd, Text);
    /* A display the program writes (a read-only field, such as a result
       line) changes without the focus going there: what it now says is
       announced; a display emptied says nothing. */
    const bool bDisplay = lpWnd->Control == ControlKind::Edit && (lpWnd->Style & ES_READONLY);
    if (bDisplay && bChanged && !Text.empty() && lpBackend->IsVisible(lpWnd->Parent))
        lpBackend->Announce(lpWnd->Parent, Text);
}

int WINAPI GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount)
{
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    if (!hCtl) {
        if (lpString && nMaxCount > 0)
            lpString[0] = '\0';
        return 0;
    }
    return GetWindowText(hCtl, lpString, nMaxCount);
}

void WINAPI SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    if (HWND hCtl = GetDlgItem(hDlg, nIDDlgItem))
        SetWindowText(hCtl, lpString);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd || !CurrentBackend())
        return FALSE;
    BOOL bWasVisible = IsWindowVisible(hWnd);
    if (lpWnd->Control != ControlKind::Dialog) {
        if (nCmdShow == SW_HIDE)
            lpWnd->Style &= ~WS_VISIBLE;
        else
            lpWnd->Style |= WS_VISIBLE;
    }
    CurrentBackend()->Show(hWnd, nCmdShow);
    return bWasVisible;
}

void WINAPI UpdateWindow(HWND hWnd)
{
    if (FindWindow(hWnd) && CurrentBackend())
        CurrentBackend()->Update(TopLevelOf(hWnd));
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return FALSE;
    if (lpWnd->bDestroying)
        return TRUE;
    lpWnd->bDestroying = true;
    if (lpWnd->Control == ControlKind::Dialog) {
        DestroyOwnedDialogs(hWnd);
        SendToWindow(hWnd, WM_DESTROY, 0, 0);
    }
    FreeWindow(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return FindWindow(hWnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    return FindWindow(hWnd) && CurrentBackend() && CurrentBackend()->IsVisible(hWnd);
}

bool win16::IsControlShown(HWND hCtl)
{
    WindowObject *lpCtl = FindWindow(hCtl);
    return lpCtl && lpCtl->Control != ControlKind::Dialog && (lpCtl->Style & WS_VISIBLE);
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    return lpWnd && lpWnd->bEnabled;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return FALSE;
    BOOL bWasDisabled = !lpWnd->bEnabled;
    lpWnd->bEnabled = bEnable != 0;
    if (CurrentBackend())
        CurrentBackend()->SetEnabled(hWnd, bEnable != 0);
    return bWasDisabled;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND hPrevious = GetFocus();
    WindowObject *lpWnd = FindWindow(hWnd);
    if (lpWnd && lpWnd->bEnabled && CurrentBackend())
        CurrentBackend()->SetFocus(hWnd);
    return hPrevious;
}

HWND WINAPI GetFocus(void)
{
    HWND hFocus = CurrentBackend() ? CurrentBackend()->GetFocus() : 0;
    return FindWindow(hFocus) ? hFocus : 0;
}

HWND WINAPI GetParent(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return 0;
    return lpWnd->Control == ControlKind::Dialog ? lpWnd->Owner : lpWnd->Parent;
}
