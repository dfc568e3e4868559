// js_page.h: the page of a browser, reached through the script web_page.js gives the program.
#ifndef WIN16_JS_PAGE_H
#define WIN16_JS_PAGE_H

#include "web_page.h"

namespace win16 {

class JsPage : public WebPage {
public:
    JsPage();

    BaseUnits FontUnits() override;
    int TextWidth(const std::string &Utf8) override;
    void AddDialog(HWND hDlg, const PageDialog &Dialog) override;
    void AddControl(HWND hDlg, HWND hCtl, const PageControl &Control) override;
    void Remove(HWND hWnd) override;
    void SetText(HWND hWnd, const std::string &Utf8) override;
    void SetField(HWND hEdit, const std::string &Utf8, int nAnchor, int nCursor) override;
    void SetShown(HWND hWnd, Shown State) override;
    void SetEnabled(HWND hWnd, bool bEnabled) override;
    void Focus(HWND hWnd) override;
    void SetMenu(HWND hDlg, const std::vector<PageMenuItem> &Items) override;
    void ShowMenu(HWND hDlg, const std::vector<int> &Path) override;
    void Announce(const std::string &Utf8) override;
    void ShowBox(int nBox, HWND hOwner, const PageBox &Box) override;
    void FocusBoxButton(int nBox, int nButton) override;
    void RemoveBox(int nBox) override;
    void Wait(int nTimeoutMs) override;
    bool NextEvent(PageEvent &Event) override;
};

} // namespace win16

#endif
