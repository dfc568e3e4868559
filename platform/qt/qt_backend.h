// qt_backend.h: the dialog layer's windows on Qt 6 Widgets: dialogs, controls, menu bars, icons and message boxes.
//
// The backend builds one widget per control and reports what the user does;
// the keyboard it takes away from the widgets and queues as key messages,
// then hands a key back to its control when the program dispatches it, so
// that keys reach a dialog only through the program's message loop.
#ifndef WIN16_QT_BACKEND_H
#define WIN16_QT_BACKEND_H

#include "backend.h"

#include <QIcon>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class QWidget;

namespace win16 {

class DialogFrame;

/* The Qt key of a virtual key (Tab for VK_TAB), Qt::Key_unknown for one
   Qt has none of. */
int QtKeyOf(WORD VirtualKey);

class QtBackend : public QObject, public Backend {
public:
    QtBackend();
    ~QtBackend() override;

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

    /* The widget of a dialog (its frame) or control, for tests. */
    QWidget *WidgetOf(HWND hWnd) const;
    DialogFrame *FrameOf(HWND hDlg) const;

protected:
    bool eventFilter(QObject *lpWatched, QEvent *lpEvent) override;

private:
    HWND HandleOf(const QWidget *lpWidget) const;
    DialogFrame *OurFrame(QObject *lpObject) const;
    bool TakeKey(QWidget *lpWidget, QKeyEvent *lpKey);
    /* Keeps a copy of a key Qt reported, under the token the layer hands
       back with it; the copy, or nullptr when it is no longer kept. */
    std::uint32_t KeepKey(const QKeyEvent &Key);
    const QKeyEvent *KeptKey(std::uint32_t Token) const;
    void SendKeyEvent(QWidget *lpWidget, QKeyEvent &Event);
    void Forget(HWND hWnd);
    void SelectMenuBar(DialogFrame *lpFrame);
    const QIcon &IconOf(HICON hIcon, const IconPicture &Picture);

    struct MadeIcon {
        const IconPicture *lpPicture = nullptr;
        QIcon Icon;
    };

    std::map<HWND, QPointer<QWidget>> Widgets;
    std::map<HICON, MadeIcon> Icons;
    /* Ends a wait for input when the layer has something due. */
    QTimer WakeTimer;
    int nReplaying = 0;
    /* The last few hundred keys Qt reported, as many as the layer keeps. */
    std::deque<std::pair<std::uint32_t, std::unique_ptr<QKeyEvent>>> KeptKeys;
    std::uint32_t nNextKeyToken = 1;
};

} // namespace win16

#endif
