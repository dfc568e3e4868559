// web_backend.h: the dialog layer's windows in a web page: dialogs, controls, menu bars and message boxes as elements the page draws.
//
// What every drawn backend does alike (texts, focus, fields edited with the
// core's field editor, keys, menus, boxes) is the core's DrawnBackend: a
// browser cannot be handed a key back either, so keys go to the layer's
// queue with OnKey and come back through DeliverKey. This one tells the
// page (web_page.h) what to show, and turns what the page queued into the
// layer's input: text that arrives without keys (an on-screen keyboard, a
// composition, the browser's own editing) becomes typed characters; a
// paste goes to its field through the edit rules; clicks, presses and the
// close box are told to the layer at once. The page only shows and
// reports; every input is taken from it while the program waits.
#ifndef WIN16_WEB_BACKEND_H
#define WIN16_WEB_BACKEND_H

#include "drawn_backend.h"
#include "web_page.h"

#include <string>
#include <vector>

namespace win16 {

class WebBackend : public DrawnBackend {
public:
    explicit WebBackend(WebPage &OnPage);

    BaseUnits DialogBaseUnits() override;
    void Update(HWND hDlg) override;
    Rect ClientArea(HWND hDlg) override;
    void Announce(HWND hDlg, const std::string &Utf8) override;
    void WaitForInput(int nTimeoutMs) override;
    void WakeUp() override;

    /* A field's selection as the page is told it (UTF-16 anchor, cursor). */
    std::pair<int, int> FieldSelection(HWND hEdit) const;

protected:
    FieldMeasure FieldMeasureOf(const ControlParams &Params) override;
    void DialogAdded(HWND hDlg, const DialogParams &Params) override;
    void ControlAdded(HWND hCtl, const ControlParams &Params) override;
    void WindowRemoved(HWND hWnd) override;
    void TextChanged(HWND hWnd) override;
    void FieldChanged(HWND hEdit) override;
    void ShownChanged(HWND hWnd) override;
    void EnabledChanged(HWND hWnd, bool bEnabled) override;
    void MenuBarChanged(HWND hDlg) override;
    void MenuChanged() override;
    void FocusShown(HWND hWnd) override;
    void BoxShown(MessageBoxWalk &Walk, HWND hOver, const MessageBoxParams &Box) override;
    void TakeBoxInput(MessageBoxWalk &Walk) override;
    void BoxGone(MessageBoxWalk &Walk) override;

private:
    /* The menu as the page was last told to show it. */
    struct ShownMenu {
        HWND hDlg = 0;
        std::vector<int> Path;
    };
    /* A message box up: the number the page knows it by, and its walk. */
    struct ShownBox {
        int nBox = 0;
        MessageBoxWalk *lpWalk = nullptr;
    };

    /* Input (web_input.cpp) */
    void HandleEvent(const PageEvent &Event);
    void HandleKey(const PageEvent &Event);
    void TypeText(HWND hEdit, std::u32string_view Text);
    void HandleFieldEvent(const PageEvent &Event);
    void ClickButton(HWND hCtl);

    /* Message boxes (web_message_box.cpp) */
    void BoxEvent(ShownBox &Box, const PageEvent &Event);

    WebPage &Page;
    ShownMenu MenuShown;
    std::vector<ShownBox> BoxesShown;
    int nNextBox = 1;
};

} // namespace win16

#endif
