// tty_input.cpp: the terminal backend's input: keys to the queue, clicks on controls, menus, message boxes, held arrows.
#include "tty_backend.h"

#include "labels.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace win16 {

namespace {

/* A held arrow repeats like a Windows arrow: after a pause, then quickly. */
constexpr int FIRST_REPEAT_MS = 350;
constexpr int NEXT_REPEAT_MS = 50;

/* How many recent keys are kept for handing back to their controls. */
constexpr size_t KEPT_KEYS = 256;

bool Contains(const Rect &R, int Row, int Col)
{
    return Col >= R.X && Col < R.X + R.Width && Row >= R.Y && Row < R.Y + R.Height;
}

char32_t KeyLetter(const TermEvent &Key)
{
    if (Key.VirtualKey >= 'A' && Key.VirtualKey <= 'Z')
        return Key.VirtualKey;
    if (Key.VirtualKey >= '0' && Key.VirtualKey <= '9')
        return Key.VirtualKey;
    return Key.Char < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(Key.Char))) : Key.Char;
}

} // namespace

/* The next event: one read earlier, or one waited for once the screen
   shows the windows as they are. False when the wait ended without one. */
bool TtyBackend::NextEvent(TermEvent &Event)
{
    if (Pending.empty()) {
        Draw();
        Present();
        int nTimeout = -1;
        if (Held.hWnd && ScrollCode(Held.What) >= 0) {
            auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Held.Due - std::chrono::steady_clock::now());
            nTimeout = static_cast<int>(std::max<long long>(0, Left.count()));
        }
        WaitResult Result = Term.Wait(nTimeout);
        Pending.insert(Pending.end(), Result.Events.begin(), Result.Events.end());
        if (Pending.empty()) {
            if (Result.bTimedOut && Held.hWnd && ScrollCode(Held.What) >= 0)
                Repeat();
            return false;
        }
    }
    Event = Pending.front();
    Pending.pop_front();
    return true;
}

/* One event at a time: what it causes goes through the program's loop
   before the next one is taken, so that keys and clicks keep their order. */
void TtyBackend::WaitForInput()
{
    TermEvent Event;
    if (NextEvent(Event))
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

/* A paste goes to the focused field at once, as a Windows edit control
   takes WM_PASTE, through the same edit rules as typing. */
void TtyBackend::HandlePaste(const std::u32string &Text)
{
    if (TooSmall() || Menu.hDlg)
        return;
    DialogWindow *lpDlg = FindDialogWindow(ActiveDialog());
    ControlWindow *lpCtl = FindControl(hFocus);
    if (!lpDlg || !lpDlg->bInputEnabled || lpDlg->bMinimized || !lpCtl || !lpCtl->bEnabled ||
        lpCtl->Kind != ControlKind::Edit)
        return;
    if (lpCtl->Edit.Paste(Text))
        OnEditChanged(hFocus);
}

/* A key goes to the layer's queue for the focused control (or the active
   dialog), as pressed and released: a terminal reports whole keystrokes. */
void TtyBackend::HandleKey(const TermEvent &Key)
{
    if (TooSmall())
        return;
    if (Menu.hDlg) {
        MenuKey(Key);
        return;
    }
    HWND hActive = ActiveDialog();
    DialogWindow *lpDlg = FindDialogWindow(hActive);
    if (!lpDlg || !lpDlg->bInputEnabled)
        return;
    if (lpDlg->bMinimized) {
        if (Key.VirtualKey == VK_RETURN)
            Show(hActive, SW_RESTORE);
        return;
    }
    std::uint32_t Token = nNextToken++;
    if (nNextToken == 0)
        nNextToken = 1;
    Keys.push_back({Token, Key});
    if (Keys.size() > KEPT_KEYS)
        Keys.pop_front();
    KeyInput Input;
    Input.VirtualKey = Key.VirtualKey;
    Input.bShift = Key.bShift;
    Input.bControl = Key.bControl;
    Input.bAlt = Key.bAlt;
    Input.Text = Key.Char ? EncodeUtf8(std::u32string(1, Key.Char)) : std::string();
    Input.Token = Token;
    HWND hTarget = hFocus ? hFocus : hActive;
    OnKey(hTarget, Input);
    Input.bDown = false;
    Input.Text.clear();
    OnKey(hTarget, Input);
}

/* The topmost dialog shown at a cell. */
HWND TtyBackend::DialogAt(int Row, int Col) const
{
    for (auto It = ZOrder.rbegin(); It != ZOrder.rend(); ++It) {
        const DialogWindow &D = Dialogs.at(*It);
        if (D.bVisible && !D.bMinimized && Contains(Place(*It).Frame, Row, Col))
            return *It;
    }
    return 0;
}

/* The control at a cell and the part of it there; statics take no clicks. */
HWND TtyBackend::ControlAt(HWND hDlg, int Row, int Col, Part &Where) const
{
    for (HWND hCtl : Dialogs.at(hDlg).Controls) {
        const ControlWindow &C = Controls.at(hCtl);
        if (!C.bVisible || !C.bEnabled)
            continue;
        Rect Cells = ScreenBounds(C);
        switch (C.Kind) {
        case ControlKind::Edit: {
            int nFirst = 0;
            Rect Text = EditText(C, nFirst);
            if (Contains(Cells, Row, Col) || Contains(Text, Row, Col)) {
                Where = Part::Face;
                return hCtl;
            }
            break;
        }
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
                if (Contains(PartCells(hCtl, C, P), Row, Col)) {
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

int TtyBackend::ScrollCode(Part What) const
{
    switch (What) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::LineDown:
        return SB_LINEDOWN;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

void TtyBackend::StartRepeat(HWND hBar, Part What)
{
    Held = {hBar, What, std::chrono::steady_clock::now() + std::chrono::milliseconds(FIRST_REPEAT_MS)};
}

void TtyBackend::Repeat()
{
    HWND hBar = Held.hWnd;
    int nCode = ScrollCode(Held.What);
    if (nCode < 0)
        return;
    if (!CanKeepHolding()) {
        CancelHold();
        return;
    }
    Held.Due = std::chrono::steady_clock::now() + std::chrono::milliseconds(NEXT_REPEAT_MS);
    OnScroll(hBar, nCode, 0);
}

/* A hold goes on while its bar is shown and enabled in the active dialog,
   that dialog takes input, and no menu or message box is up. */
bool TtyBackend::CanKeepHolding()
{
    const ControlWindow *lpCtl = FindControl(Held.hWnd);
    if (!lpCtl || !lpCtl->bVisible || !lpCtl->bEnabled || Menu.hDlg || !Boxes.empty())
        return false;
    auto Found = Dialogs.find(lpCtl->hDlg);
    return Found != Dialogs.end() && Found->second.bVisible && !Found->second.bMinimized &&
           Found->second.bInputEnabled && lpCtl->hDlg == ActiveDialog();
}

/* The pressed part stops being pressed without its own release (a menu or
   a modal dialog took the mouse, the bar went away): a scroll bar ends its
   scroll as a Windows one does when it loses the mouse. */
void TtyBackend::CancelHold()
{
    HeldPart Released = Held;
    Held = HeldPart();
    const ControlWindow *lpCtl = FindControl(Released.hWnd);
    if (lpCtl && lpCtl->Kind == ControlKind::ScrollBar && Released.What != Part::None)
        OnScroll(Released.hWnd, SB_ENDSCROLL, 0);
}

void TtyBackend::HandleMouseDown(int Row, int Col)
{
    if (TooSmall())
        return;
    if (Menu.hDlg) {
        MenuMouse(Row, Col, true);
        return;
    }
    Held = HeldPart();
    if (RestoreMinimisedAt(Row, Col))
        return;
    HWND hDlg = DialogAt(Row, Col);
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || !lpDlg->bInputEnabled)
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
        const DialogWindow &D = Dialogs.at(hDlg);
        if (!D.bVisible || !D.bMinimized)
            continue;
        int nWidth = static_cast<int>(D.Title.size()) + 2;
        if (Col >= nIconCol && Col < nIconCol + nWidth) {
            if (D.bInputEnabled)
                Show(hDlg, SW_RESTORE);
            return true;
        }
        nIconCol += nWidth + 1;
    }
    return false;
}

/* The close mark asks the dialog to close; a menu title opens its pop-up. */
bool TtyBackend::PressFrame(HWND hDlg, int Row, int Col)
{
    int nCloseRow = 0, nCloseCol = 0;
    if (FindPart(hDlg, Part::Close, nCloseRow, nCloseCol) && Row == nCloseRow && std::abs(Col - nCloseCol) <= 1) {
        OnCloseRequested(hDlg);
        return true;
    }
    if (Row != Place(hDlg).nMenuRow)
        return false;
    std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
    for (size_t i = 0; i < Titles.size(); ++i)
        if (Col >= Titles[i].first && Col < Titles[i].first + Titles[i].second)
            OpenPopup(hDlg, static_cast<int>(i), false);
    return true;
}

/* A field takes the focus with the cursor where clicked; a button takes
   the focus and is clicked when the mouse comes up on it; an arrow or the
   track scrolls at once and repeats while held. */
void TtyBackend::PressControl(HWND hDlg, int Row, int Col)
{
    Part Where = Part::None;
    HWND hCtl = ControlAt(hDlg, Row, Col, Where);
    ControlWindow *lpCtl = FindControl(hCtl);
    if (!lpCtl)
        return;
    switch (lpCtl->Kind) {
    case ControlKind::Edit: {
        int nFirst = 0;
        Rect Text = EditText(*lpCtl, nFirst);
        FocusControl(hCtl);
        if ((lpCtl = FindControl(hCtl)) != nullptr)
            lpCtl->Edit.ClickAt(Col - Text.X);
        break;
    }
    case ControlKind::Button:
        FocusControl(hCtl);
        if (FindControl(hCtl))
            Held = {hCtl, Part::Face, {}};
        break;
    case ControlKind::ScrollBar:
        if (Where == Part::Thumb) {
            Held = {hCtl, Part::Thumb, {}};
            break;
        }
        StartRepeat(hCtl, Where);
        OnScroll(hCtl, ScrollCode(Where), 0);
        break;
    default:
        break;
    }
}

void TtyBackend::HandleMouseUp(int Row, int Col)
{
    if (Menu.hDlg) {
        CancelHold();
        MenuMouse(Row, Col, false);
        return;
    }
    HeldPart Released = Held;
    Held = HeldPart();
    ControlWindow *lpCtl = FindControl(Released.hWnd);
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
        Rect Thumb = PartCells(Released.hWnd, *lpCtl, Part::Thumb);
        Rect Track = PartCells(Released.hWnd, *lpCtl, Part::PageDown);
        bool bVertical = (lpCtl->Style & SBS_VERT) != 0;
        int nMoved = bVertical ? Row - Thumb.Y : Col - Thumb.X;
        int nTravel = bVertical ? Track.Height : Track.Width;
        int nPosition = nTravel > 0 ? std::clamp(nMoved * 100 / nTravel, 0, 100) : 0;
        if (nPosition > 0) {
            OnScroll(Released.hWnd, SB_THUMBTRACK, nPosition);
            OnScroll(Released.hWnd, SB_THUMBPOSITION, nPosition);
        }
    }
    OnScroll(Released.hWnd, SB_ENDSCROLL, 0);
}

/* Menus: the bar walked with the arrow keys, chosen with Enter, left with
   Escape, as a window's menu is. */

int TtyBackend::FirstSelectable(const std::vector<MenuItemTemplate> &Items, int nFrom, int nStep) const
{
    int nCount = static_cast<int>(Items.size());
    for (int i = 0; i < nCount; ++i) {
        int nAt = ((nFrom + nStep * i) % nCount + nCount) % nCount;
        if (IsMenuChoosable(Items[static_cast<size_t>(nAt)]))
            return nAt;
    }
    return -1;
}

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows; one opened by the mouse has none. */
void TtyBackend::OpenPopup(HWND hDlg, int nTitle, bool bSelectFirst)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || nTitle < 0 || static_cast<size_t>(nTitle) >= lpDlg->Menu.size())
        return;
    CancelHold();
    Menu.hDlg = hDlg;
    Menu.Path = {nTitle};
    const MenuItemTemplate &Title = lpDlg->Menu[static_cast<size_t>(nTitle)];
    if (Title.Flags & MENU_FLAG_POPUP)
        Menu.Path.push_back(bSelectFirst ? FirstSelectable(Title.Children, 0, 1) : -1);
}

void TtyBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || lpDlg->Menu.empty() || !lpDlg->bVisible)
        return;
    if (nPopup < 0) {
        /* F10 highlights the first title; Enter or Down opens it. */
        CancelHold();
        Menu.hDlg = hDlg;
        Menu.Path = {0};
        return;
    }
    OpenPopup(hDlg, nPopup);
}

void TtyBackend::CloseMenu() { Menu = MenuState(); }

void TtyBackend::MoveInPopup(int nStep)
{
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    if (!lpItems)
        return;
    /* From no item, Down goes to the first and Up to the last. */
    const int nFrom = Menu.Path.back() >= 0 ? Menu.Path.back() + nStep : nStep > 0 ? 0 : static_cast<int>(lpItems->size()) - 1;
    int nNext = FirstSelectable(*lpItems, nFrom, nStep);
    if (nNext >= 0)
        Menu.Path.back() = nNext;
}

/* Enter on a title opens it; on a pop-up item opens that; on a command
   chooses it, which closes the menu and sends the command. */
void TtyBackend::OpenOrChoose()
{
    if (Menu.Path.size() == 1) {
        OpenPopup(Menu.hDlg, Menu.Path[0]);
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    int nAt = Menu.Path.back();
    if (!lpItems || nAt < 0 || static_cast<size_t>(nAt) >= lpItems->size())
        return;
    const MenuItemTemplate &Item = (*lpItems)[static_cast<size_t>(nAt)];
    if (!IsMenuChoosable(Item))
        return;
    if (Item.Flags & MENU_FLAG_POPUP) {
        Menu.Path.push_back(FirstSelectable(Item.Children, 0, 1));
        return;
    }
    HWND hDlg = Menu.hDlg;
    WORD wId = Item.Id;
    CloseMenu();
    OnMenuCommand(hDlg, wId);
}

void TtyBackend::MenuKey(const TermEvent &Key)
{
    DialogWindow *lpDlg = FindDialogWindow(Menu.hDlg);
    if (!lpDlg) {
        CloseMenu();
        return;
    }
    int nTitles = static_cast<int>(lpDlg->Menu.size());
    bool bPopupOpen = Menu.Path.size() >= 2;
    auto MoveTitle = [&](int nStep) {
        int nTitle = ((Menu.Path[0] + nStep) % nTitles + nTitles) % nTitles;
        if (bPopupOpen)
            OpenPopup(Menu.hDlg, nTitle);
        else
            Menu.Path = {nTitle};
    };
    switch (Key.VirtualKey) {
    case VK_ESCAPE:
        Menu.Path.pop_back();
        if (Menu.Path.empty())
            CloseMenu();
        return;
    case VK_F10:
    case VK_MENU:
        CloseMenu();
        return;
    case VK_LEFT:
        if (Menu.Path.size() > 2)
            Menu.Path.pop_back();
        else
            MoveTitle(-1);
        return;
    case VK_RIGHT: {
        const std::vector<MenuItemTemplate> *lpItems = bPopupOpen ? MenuLevel(Menu.Path.size() - 2) : nullptr;
        int nAt = Menu.Path.back();
        if (lpItems && nAt >= 0 && static_cast<size_t>(nAt) < lpItems->size() && ((*lpItems)[static_cast<size_t>(nAt)].Flags & MENU_FLAG_POPUP))
            OpenOrChoose();
        else
            MoveTitle(1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (!bPopupOpen)
            OpenPopup(Menu.hDlg, Menu.Path[0]);
        else
            MoveInPopup(Key.VirtualKey == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        OpenOrChoose();
        return;
    }
    MenuLetter(KeyLetter(Key));
}

/* A letter opens the title, or chooses the item, that starts with it. */
void TtyBackend::MenuLetter(char32_t Letter)
{
    DialogWindow *lpDlg = FindDialogWindow(Menu.hDlg);
    if (!Letter || !lpDlg)
        return;
    if (Menu.Path.size() < 2) {
        for (size_t i = 0; i < lpDlg->Menu.size(); ++i)
            if (ChoosingLetter(lpDlg->Menu[i].Text) == Letter) {
                OpenPopup(Menu.hDlg, static_cast<int>(i));
                return;
            }
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    for (size_t i = 0; lpItems && i < lpItems->size(); ++i)
        if (IsMenuChoosable((*lpItems)[i]) && ChoosingLetter((*lpItems)[i].Text) == Letter) {
            Menu.Path.back() = static_cast<int>(i);
            OpenOrChoose();
            return;
        }
}

/* A click on a title opens or closes its pop-up; an item is chosen when
   the button comes up on it; a click anywhere else closes the menu. */
void TtyBackend::MenuMouse(int Row, int Col, bool bDown)
{
    HWND hDlg = Menu.hDlg;
    Placement P = Place(hDlg);
    if (Row == P.nMenuRow) {
        std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
        for (size_t i = 0; i < Titles.size(); ++i)
            if (Col >= Titles[i].first && Col < Titles[i].first + Titles[i].second) {
                if (!bDown)
                    return;
                if (Menu.Path.size() >= 2 && Menu.Path[0] == static_cast<int>(i))
                    CloseMenu();
                else
                    OpenPopup(hDlg, static_cast<int>(i), false);
                return;
            }
    }
    std::vector<Rect> Popups = MenuPopups();
    for (size_t nLevel = Popups.size(); nLevel-- > 0;) {
        if (!Contains(Popups[nLevel], Row, Col))
            continue;
        int nItem = Row - Popups[nLevel].Y - 1;
        const std::vector<MenuItemTemplate> *lpItems = MenuLevel(nLevel);
        if (!lpItems || nItem < 0 || static_cast<size_t>(nItem) >= lpItems->size() || !IsMenuChoosable((*lpItems)[static_cast<size_t>(nItem)]))
            return;
        Menu.Path.resize(nLevel + 2);
        Menu.Path[nLevel + 1] = nItem;
        bool bPopup = ((*lpItems)[static_cast<size_t>(nItem)].Flags & MENU_FLAG_POPUP) != 0;
        if (bPopup ? bDown : !bDown)
            OpenOrChoose();
        return;
    }
    if (bDown)
        CloseMenu();
}

/* Message boxes: drawn over their owner, they take every key and click
   until a button is chosen. */

namespace {

/* The icon of a message box, as a few characters before its text. */
std::u32string MarkOfStyle(UINT fuStyle)
{
    switch (fuStyle & MB_ICONMASK) {
    case MB_ICONHAND:
        return U"(X)";
    case MB_ICONQUESTION:
        return U"(?)";
    case MB_ICONEXCLAMATION:
        return U"(!)";
    case MB_ICONASTERISK:
        return U"(i)";
    }
    return U"";
}

std::vector<std::pair<std::u32string, int>> ButtonsOfStyle(UINT fuStyle)
{
    switch (fuStyle & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{U"OK", IDOK}, {U"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{U"Abort", IDABORT}, {U"Retry", IDRETRY}, {U"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{U"Yes", IDYES}, {U"No", IDNO}, {U"Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{U"Yes", IDYES}, {U"No", IDNO}};
    case MB_RETRYCANCEL:
        return {{U"Retry", IDRETRY}, {U"Cancel", IDCANCEL}};
    }
    return {{U"OK", IDOK}};
}

} // namespace

int TtyBackend::ShowMessageBox(HWND hOwner, const std::string &Text, const std::string &Caption, UINT fuStyle)
{
    MessageBoxState Box;
    Box.hOwner = FindDialogWindow(hOwner) ? hOwner : 0;
    if (ControlWindow *lpCtl = FindControl(hOwner))
        Box.hOwner = lpCtl->hDlg;
    Box.Caption = DecodeUtf8(Caption);
    Box.Mark = MarkOfStyle(fuStyle);
    Box.Buttons = ButtonsOfStyle(fuStyle);
    /* Lines no wider than most of the screen, broken between words. */
    Box.Lines = WrapText(DecodeUtf8(Text), std::max(10, std::min(60, Term.Cols() - 12)), true);

    CloseMenu();
    CancelHold();
    Boxes.push_back(&Box);
    while (!Box.nAnswer) {
        TermEvent Event;
        if (!NextEvent(Event))
            continue;
        if (Event.What == TermEvent::Kind::Key && !TooSmall())
            MessageBoxKey(Box, Event);
        else if ((Event.What == TermEvent::Kind::MouseDown || Event.What == TermEvent::Kind::MouseUp) && !TooSmall())
            MessageBoxMouse(Box, Event);
    }
    std::erase(Boxes, &Box);
    return Box.nAnswer;
}

void TtyBackend::MessageBoxKey(MessageBoxState &Box, const TermEvent &Key)
{
    int nCount = static_cast<int>(Box.Buttons.size());
    auto Has = [&](int nId) {
        for (const auto &[Label, nButtonId] : Box.Buttons)
            if (nButtonId == nId)
                return true;
        return false;
    };
    switch (Key.VirtualKey) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        int nStep = Key.VirtualKey == VK_LEFT || (Key.VirtualKey == VK_TAB && Key.bShift) ? -1 : 1;
        Box.nFocus = (Box.nFocus + nStep + nCount) % nCount;
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        Box.nAnswer = Box.Buttons[static_cast<size_t>(Box.nFocus)].second;
        return;
    case VK_ESCAPE:
        /* Escape cancels, or acknowledges a box with only OK. */
        if (Has(IDCANCEL))
            Box.nAnswer = IDCANCEL;
        else if (nCount == 1)
            Box.nAnswer = Box.Buttons[0].second;
        return;
    }
    char32_t Letter = KeyLetter(Key);
    for (const auto &[Label, nId] : Box.Buttons)
        if (Letter && !Label.empty() && Label[0] == Letter)
            Box.nAnswer = nId;
}

void TtyBackend::MessageBoxMouse(MessageBoxState &Box, const TermEvent &Click)
{
    bool bDown = Click.What == TermEvent::Kind::MouseDown;
    Rect Frame = MessageBoxFrame(Box);
    int nCloseCol = Frame.X + Frame.Width - 3;
    bool bClosable = false;
    for (const auto &[Label, nId] : Box.Buttons)
        bClosable = bClosable || nId == IDCANCEL;
    if (bDown && Click.Row == Frame.Y && std::abs(Click.Col - nCloseCol) <= 1 && (bClosable || Box.Buttons.size() == 1)) {
        Box.nAnswer = bClosable ? IDCANCEL : Box.Buttons[0].second;
        return;
    }
    int nAt = -1;
    for (int i = 0; i < static_cast<int>(Box.Buttons.size()); ++i)
        if (Contains(ButtonOfBox(Box, i), Click.Row, Click.Col))
            nAt = i;
    if (bDown) {
        Box.nPressed = nAt;
        if (nAt >= 0)
            Box.nFocus = nAt;
        return;
    }
    if (nAt >= 0 && nAt == Box.nPressed)
        Box.nAnswer = Box.Buttons[static_cast<size_t>(nAt)].second;
    Box.nPressed = -1;
}

} // namespace win16
