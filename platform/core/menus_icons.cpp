// menus_icons.cpp: menus from templates on a dialog's menu bar, icons, and the dialog class's icon.
#include "layer.h"

#include <map>

namespace win16 {

namespace {

/* Icons are shared: loading one name twice gives the same handle. */
std::map<std::string, HICON> &LoadedIcons()
{
    static auto *lpIcons = new std::map<std::string, HICON>;
    return *lpIcons;
}

} // namespace

/* For the end of a run: the handles are gone, so are the names' icons. */
void ForgetLoadedIcons() { LoadedIcons().clear(); }

namespace {

std::string UpperCase(std::string Text)
{
    for (char &c : Text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return Text;
}

} // namespace

} // namespace win16

using namespace win16;

HMENU WINAPI LoadMenu(HINSTANCE hInstance, LPCSTR lpszMenuName)
{
    std::optional<ResourceId> Name = NameOf(lpszMenuName);
    if (!IsProgramInstance(hInstance) || !Name)
        return 0;
    std::optional<std::vector<MenuItemTemplate>> Items = ParseMenuTemplate(FindResource(RES_TYPE_MENU, *Name));
    if (!Items)
        return 0;
    auto lpMenu = std::make_unique<MenuObject>();
    lpMenu->Items = std::move(*Items);
    return Handles().Add(std::move(lpMenu));
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu)
{
    WindowObject *lpDlg = FindDialog(hWnd);
    MenuObject *lpMenu = FindMenu(hMenu);
    if (!lpDlg || (hMenu && !lpMenu) || !CurrentBackend())
        return FALSE;
    lpDlg->Menu = hMenu;
    CurrentBackend()->SetMenuBar(hWnd, lpMenu ? lpMenu->Items : std::vector<MenuItemTemplate>());
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd)
{
    WindowObject *lpDlg = FindDialog(hWnd);
    return lpDlg ? lpDlg->Menu : 0;
}

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    if (!FindMenu(hMenu))
        return FALSE;
    for (HANDLE h : Handles().All()) {
        WindowObject *lpDlg = FindDialog(h);
        if (lpDlg && lpDlg->Menu == hMenu)
            SetMenu(h, 0);
    }
    Handles().Remove(hMenu);
    return TRUE;
}

HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpszIconName)
{
    std::optional<ResourceId> Name = NameOf(lpszIconName);
    const ResourceImage *lpImage = Resources();
    if (!IsProgramInstance(hInstance) || !Name || !lpImage)
        return 0;
    std::string Key = Name->IsOrdinal ? "#" + std::to_string(Name->Ordinal) : UpperCase(Name->Name);
    auto It = LoadedIcons().find(Key);
    if (It != LoadedIcons().end() && FindIcon(It->second))
        return It->second;
    std::optional<IconPicture> Picture = LoadIconGroup(*lpImage, Key);
    if (!Picture)
        return 0;
    auto lpIcon = std::make_unique<IconObject>();
    lpIcon->Picture = std::move(*Picture);
    HICON hIcon = Handles().Add(std::move(lpIcon));
    if (hIcon)
        LoadedIcons()[Key] = hIcon;
    return hIcon;
}

WORD WINAPI SetClassWord(HWND hWnd, int nIndex, WORD wNewWord)
{
    if (!FindDialog(hWnd) || nIndex != GCW_HICON || (wNewWord && !FindIcon(wNewWord)))
        return 0;
    WORD wPrevious = ClassIcon();
    ClassIcon() = wNewWord;
    /* Every dialog belongs to the one dialog class, so every dialog
       window shows the class icon. */
    IconObject *lpIcon = FindIcon(wNewWord);
    for (HANDLE h : Handles().All())
        if (FindDialog(h) && CurrentBackend())
            CurrentBackend()->SetIcon(h, lpIcon ? wNewWord : 0, lpIcon ? &lpIcon->Picture : nullptr);
    return wPrevious;
}

WORD WINAPI GetClassWord(HWND hWnd, int nIndex)
{
    return FindDialog(hWnd) && nIndex == GCW_HICON ? ClassIcon() : 0;
}
