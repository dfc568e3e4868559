// web_menus.cpp: the web backend's menus: the open menu, walked by the core's menu walk, shown by the page as it changes.
#include "web_backend.h"

namespace win16 {

/* The page shows the menu as it now is; once it closes, the focus goes
   back where it was. */
void WebBackend::MenuChanged()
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

} // namespace win16
