// web_menus.cpp: the web backend's menus and message boxes: the open menu shown by the page and walked by the core's menu walk, and boxes answered by key or click.
#include "web_backend.h"

#include "labels.h"
#include "utf8.h"

namespace win16 {

/* The page shows the menu as it now is; once it closes, the focus goes
   back where it was. */
void WebBackend::ShowMenuIfChanged()
{
    if (Menu.Dialog() == MenuShown.hDlg && Menu.Path() == MenuShown.Path)
        return;
    if (MenuShown.hDlg && MenuShown.hDlg != Menu.Dialog() && FindDialogWindow(MenuShown.hDlg))
        Page.ShowMenu(MenuShown.hDlg, {});
    if (Menu.Dialog())
        Page.ShowMenu(Menu.Dialog(), Menu.Path());
    MenuShown = {Menu.Dialog(), Menu.Path()};
    if (!Menu.Dialog())
        ApplyFocus();
}

void WebBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || lpDlg->Menu.empty() || !lpDlg->bVisible)
        return;
    Menu.Open(hDlg, lpDlg->Menu, nPopup);
    ShowMenuIfChanged();
}

void WebBackend::CloseMenu()
{
    Menu.Close();
    ShowMenuIfChanged();
}

/* A press on a title opens its pop-up, or closes it when it is open. */
void WebBackend::MenuTitlePressed(HWND hDlg, int nTitle)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || !lpDlg->bVisible || !lpDlg->bInputEnabled || !Boxes.empty())
        return;
    Menu.PressTitle(hDlg, lpDlg->Menu, nTitle);
}

/* Message boxes: shown over their owner, they take every key and click
   until a button is chosen; what they offer is the core's to decide. */
int WebBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Params)
{
    BoxState Box;
    Box.nBox = nNextBox++;
    PageBox Shown;
    Shown.Caption = Params.Caption;
    Shown.Text = Params.Text;
    Shown.Mark = Params.Mark;
    for (const MessageBoxButton &Button : Params.Buttons) {
        Shown.Buttons.push_back(WithoutMnemonics(std::string_view(Button.Label)));
        Box.Answers.push_back(Button.nAnswer);
        Box.Letters.push_back(ChoosingLetter(Button.Label));
    }
    Box.nCloseAnswer = Params.nCloseAnswer;
    Box.nFocus = static_cast<int>(Params.nDefault);
    Shown.bCloseBox = Params.nCloseAnswer != 0;
    if (ControlWindow *lpCtl = FindControl(hOwner))
        hOwner = lpCtl->hDlg;
    CloseMenu();
    Boxes.push_back(&Box);
    Page.ShowBox(Box.nBox, FindDialogWindow(hOwner) ? hOwner : 0, Shown);
    Page.FocusBoxButton(Box.nBox, Box.nFocus);
    while (!Box.nAnswer) {
        PageEvent Event;
        if (Page.NextEvent(Event))
            BoxEvent(Box, Event);
        else
            Page.Wait(-1);
    }
    std::erase(Boxes, &Box);
    Page.RemoveBox(Box.nBox);
    ApplyFocus();
    return Box.nAnswer;
}

void WebBackend::BoxEvent(BoxState &Box, const PageEvent &Event)
{
    if (Event.hWnd != Box.nBox && Event.What != PageEvent::Kind::Key)
        return;
    switch (Event.What) {
    case PageEvent::Kind::Key:
        if (Event.Flags & KEY_DOWN)
            BoxKey(Box, static_cast<WORD>(Event.nA), Event.Flags, KeyLetter(static_cast<WORD>(Event.nA), Event.Text));
        return;
    case PageEvent::Kind::BoxButton:
        if (Event.nA >= 0 && static_cast<size_t>(Event.nA) < Box.Answers.size())
            Box.nAnswer = Box.Answers[static_cast<size_t>(Event.nA)];
        return;
    case PageEvent::Kind::BoxClose:
        Box.nAnswer = Box.nCloseAnswer;
        return;
    default:
        return;
    }
}

void WebBackend::BoxKey(BoxState &Box, WORD VirtualKey, unsigned Flags, char32_t Letter)
{
    const int nCount = static_cast<int>(Box.Answers.size());
    switch (VirtualKey) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        const int nStep = VirtualKey == VK_LEFT || (VirtualKey == VK_TAB && (Flags & KEY_SHIFT)) ? -1 : 1;
        Box.nFocus = (Box.nFocus + nStep + nCount) % nCount;
        Page.FocusBoxButton(Box.nBox, Box.nFocus);
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        Box.nAnswer = Box.Answers[static_cast<size_t>(Box.nFocus)];
        return;
    case VK_ESCAPE:
        Box.nAnswer = Box.nCloseAnswer;
        return;
    }
    for (size_t i = 0; Letter && i < Box.Letters.size(); ++i)
        if (Box.Letters[i] == Letter)
            Box.nAnswer = Box.Answers[i];
}

} // namespace win16
