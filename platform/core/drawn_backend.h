// drawn_backend.h: what every backend that draws its own controls does alike (the terminal, the web page): texts, focus, the menu bar, message boxes, keys and the fields' editing; the backend lays out, draws, hit-tests and does its own input and output.
//
// A window's toolkit keeps its windows' text, focus and editing in its
// widgets and hands keys back to them; a backend that draws cells or page
// elements has none, so this base keeps them (WindowStack), edits fields
// with the core's field editor under the edit rules, walks the menu bar
// (MenuWalk) and message boxes (MessageBoxWalk), and routes keys the way a
// desktop would: to an open menu or box first, else to the layer's queue
// for the focused control of the active dialog, and Enter on a minimised
// one restores it. The derived backend is told of each change it shows
// through the ...Changed hooks, measures fields (FieldMeasureOf), and
// reports its own input through the protected input functions below,
// which check that what is pressed takes input, as the layer checks
// anything a control does (TakesAction).
#ifndef WIN16_DRAWN_BACKEND_H
#define WIN16_DRAWN_BACKEND_H

#include "backend.h"
#include "edit_rules.h"
#include "menu_walk.h"
#include "message_box_walk.h"
#include "window_stack.h"

#include <string>
#include <string_view>
#include <vector>

namespace win16 {

class DrawnBackend : public Backend, protected WindowStack {
public:
    bool CreateDialogWindow(HWND hDlg, const DialogParams &Params) override;
    bool CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params) override;
    void DestroyWindow(HWND hWnd) override;
    void SetText(HWND hWnd, const std::string &Utf8) override;
    std::string GetText(HWND hWnd) override;
    void Show(HWND hWnd, int nCmdShow) override;
    bool IsVisible(HWND hWnd) override;
    void SetEnabled(HWND hWnd, bool bEnabled) override;
    void SetFocus(HWND hWnd) override;
    HWND GetFocus() override;
    void SelectAllText(HWND hEdit) override;
    void SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu) override;
    void OpenMenu(HWND hDlg, int nPopup) override;
    /* Neither a terminal nor a page has a title-bar picture or a task bar
       to show a window's own icon in. */
    void SetIcon(HWND, HICON, const IconPicture *) override {}
    void DeliverKey(HWND hCtl, const KeyInput &Key) override;
    /* Shows the box (BoxShown), takes input for it alone (TakeBoxInput)
       until it has an answer, then takes it away (BoxGone). */
    int ShowMessageBox(HWND hOwner, const MessageBoxParams &Box) override;

    /* The open menu: the title, then the item highlighted in each open
       pop-up; empty when no menu is open. */
    std::vector<int> OpenMenuPath() const { return Menu.Path(); }

protected:
    /* How a field of these parameters is measured. */
    virtual FieldMeasure FieldMeasureOf(const ControlParams &Params) = 0;

    /* What the backend shows of a change; each does nothing unless
       overridden. */
    virtual void DialogAdded(HWND, const DialogParams &) {}
    virtual void ControlAdded(HWND, const ControlParams &) {}
    virtual void WindowRemoved(HWND) {}
    /* A title, or a button's or static's text, changed. */
    virtual void TextChanged(HWND) {}
    /* A field's text, cursor or selection changed. */
    virtual void FieldChanged(HWND) {}
    virtual void ShownChanged(HWND) {}
    virtual void EnabledChanged(HWND, bool) {}
    virtual void MenuBarChanged(HWND) {}
    /* The menu opened, moved or closed. */
    virtual void MenuChanged() {}
    /* The focus belongs to hWnd now, and no menu or box has it. */
    virtual void FocusShown(HWND) {}
    /* A press the backend holds down lets go without its release. */
    virtual void PressLost() {}

    /* A message box up: the walk its keys and presses go to, and the
       dialog it lies over (0: none); TakeBoxInput takes one input for it,
       waiting for one if need be. */
    virtual void BoxShown(MessageBoxWalk &Walk, HWND hOver, const MessageBoxParams &Box) = 0;
    virtual void TakeBoxInput(MessageBoxWalk &Walk) = 0;
    virtual void BoxGone(MessageBoxWalk &) {}
    /* The boxes up, the topmost last. */
    const std::vector<MessageBoxWalk *> &BoxesUp() const { return Boxes; }

    /* Input every drawn backend takes alike. */
    /* A key pressed or let go: an open menu takes it as it goes down;
       else it goes to the layer's queue for the focused control, or the
       active dialog, unless that dialog takes no input; Enter restores a
       minimised one. True when it went to the queue. */
    bool RouteKey(const KeyInput &Key);
    /* The letter a key stands for when choosing by letter. */
    static char32_t LetterOf(const KeyInput &Key);
    /* Whether a control takes the pointer's input now: it and its dialog
       act (TakesAction), both are shown, the dialog is not minimised, and
       no message box is up. */
    bool TakesInput(HWND hCtl) const;
    /* A press gives a field or button the focus, as in a window: its
       dialog comes to the top. */
    void FocusControl(HWND hCtl);
    /* A paste into a field, through the edit rules, at once, as a Windows
       edit control takes WM_PASTE; the selection cut likewise (WM_CUT). */
    void PasteInto(HWND hEdit, std::u32string_view Text);
    void CutFrom(HWND hEdit);
    /* The field, given the focus, when it takes input now; else nullptr,
       and the field is shown again as it is. */
    KeptControl *FieldTakingInput(HWND hEdit);
    /* The pointer on a minimised dialog's icon. */
    void RestoreMinimised(HWND hDlg);
    /* A press on a title of hDlg's menu bar: its pop-up opens, or closes
       when open. */
    void PressMenuTitle(HWND hDlg, int nTitle);
    void CloseMenu();
    /* The focus goes where it belongs now, shown unless a menu or a box
       has the keyboard. */
    void ApplyFocus();
    /* Tells the layer and the backend that a field changed, and of its
       new text when bTextChanged. */
    void FieldEdited(HWND hEdit, bool bTextChanged);

    MenuWalk Menu;

private:
    std::vector<MessageBoxWalk *> Boxes;
};

} // namespace win16

#endif
