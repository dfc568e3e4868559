// web_backend.h: the dialog layer's windows in a web page: dialogs, controls, menu bars and message boxes as elements the page draws.
//
// Like the terminal's, this backend keeps each window's text, focus and
// visibility itself, and edits its fields itself with the core's field
// editor, since a browser cannot be handed a key back: keys go to the
// layer's queue with OnKey and come back through DeliverKey. Text that
// arrives without keys (an on-screen keyboard, a composition, the
// browser's own editing) becomes typed characters the same way; a paste
// goes to the focused field through the edit rules. Clicks, presses and
// the close box are told to the layer at once. The page (web_page.h) only
// shows and reports; every input is taken from it while the program waits.
#ifndef WIN16_WEB_BACKEND_H
#define WIN16_WEB_BACKEND_H

#include "backend.h"
#include "field_editor.h"
#include "menu_walk.h"
#include "web_page.h"
#include "window_stack.h"

#include <map>
#include <string>
#include <vector>

namespace win16 {

/* A control as the page's backend keeps it: its text, or its field's editor. */
struct WebControlWindow : KeptControl {
    std::string Text; /* all but edits */
    FieldEditor Edit;
};
struct WebDialogWindow : KeptDialog {
    std::string Title;
};

class WebBackend : public Backend, private WindowStack<WebControlWindow, WebDialogWindow> {
public:
    explicit WebBackend(WebPage &OnPage);

    BaseUnits DialogBaseUnits() override;
    bool CreateDialogWindow(HWND hDlg, const DialogParams &Params) override;
    bool CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params) override;
    void DestroyWindow(HWND hWnd) override;
    void SetText(HWND hWnd, const std::string &Utf8) override;
    std::string GetText(HWND hWnd) override;
    void Show(HWND hWnd, int nCmdShow) override;
    void Update(HWND hDlg) override;
    bool IsVisible(HWND hWnd) override;
    Rect ClientArea(HWND hDlg) override;
    void SetEnabled(HWND hWnd, bool bEnabled) override;
    void SetFocus(HWND hWnd) override;
    HWND GetFocus() override;
    void SelectAllText(HWND hEdit) override;
    void SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu) override;
    void OpenMenu(HWND hDlg, int nPopup) override;
    void SetIcon(HWND hDlg, HICON hIcon, const IconPicture *lpIcon) override;
    void Announce(HWND hDlg, const std::string &Utf8) override;
    void DeliverKey(HWND hCtl, const KeyInput &Key) override;
    int ShowMessageBox(HWND hOwner, const MessageBoxParams &Box) override;
    void WaitForInput(int nTimeoutMs) override;
    void WakeUp() override;

    /* The open menu: the title, then the item highlighted in each open
       pop-up; empty when no menu is open. */
    std::vector<int> OpenMenuPath() const { return Menu.Path(); }
    /* A field's selection as the page is told it (UTF-16 anchor, cursor). */
    std::pair<int, int> FieldSelection(HWND hEdit) const;

    /* A character a field takes: no control, format, surrogate or
       line-separating character, nothing a page would not draw. */
    static bool CanShowInField(char32_t Ch);

private:
    using ControlWindow = WebControlWindow;
    using DialogWindow = WebDialogWindow;
    /* The menu as the page was last told to show it. */
    struct ShownMenu {
        HWND hDlg = 0;
        std::vector<int> Path;
    };
    struct BoxState {
        int nBox = 0;
        std::vector<int> Answers;
        std::vector<char32_t> Letters;
        int nCloseAnswer = 0;
        int nFocus = 0;
        int nAnswer = 0;
    };

    void ApplyFocus();
    void FocusControl(HWND hCtl);
    bool TakesInput(HWND hCtl);
    void SyncField(HWND hEdit);
    void FieldChanged(HWND hEdit, bool bChanged);

    /* Input (web_input.cpp) */
    /* The letter a key stands for, upper case, for choosing by letter. */
    static char32_t KeyLetter(WORD VirtualKey, const std::string &Text);
    void HandleEvent(const PageEvent &Event);
    void HandleKey(const PageEvent &Event);
    void TypeText(HWND hEdit, const std::string &Utf8);
    void HandleFieldEvent(const PageEvent &Event);

    /* Menus (web_menus.cpp), walked by the core's MenuWalk */
    void CloseMenu();
    void MenuTitlePressed(HWND hDlg, int nTitle);
    void ShowMenuIfChanged();

    /* Message boxes (web_menus.cpp) */
    void BoxEvent(BoxState &Box, const PageEvent &Event);
    void BoxKey(BoxState &Box, WORD VirtualKey, unsigned Flags, char32_t Letter);

    WebPage &Page;
    MenuWalk Menu;
    ShownMenu MenuShown;
    std::vector<BoxState *> Boxes;
    int nNextBox = 1;
};

} // namespace win16

#endif
