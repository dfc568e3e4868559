// qt_backend.cpp: the window backend's windows: dialogs and controls as Qt widgets, their text, visibility, focus and icons.
#include "qt_backend.h"

#include "labels.h"
#include "qt_accessibility.h"
#include "qt_dialog_frame.h"
#include "qt_edit.h"
#include "qt_push_button.h"
#include "qt_scroll_bar.h"
#include "qt_shared.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace win16 {

namespace {

const char *const HANDLE_PROPERTY = "win16.hwnd";

/* Static text shows "&" as the mark of a mnemonic and "&&" as "&". */
QString WithoutMnemonics(const QString &Text) { return FromUtf8(win16::WithoutMnemonics(std::string_view(ToUtf8(Text)))); }

QImage ImageOf(const IconPicture &Picture)
{
    QImage Image(Picture.Width, Picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < Picture.Height; ++y)
        for (int x = 0; x < Picture.Width; ++x)
            Image.setPixel(x, y, Picture.Pixels[static_cast<size_t>(y) * Picture.Width + x]);
    return Image;
}

/* A window that goes while it has the keyboard hands it to its owner, as
   a Windows dialog does; the window system may leave no window active. */
void HideHandingBackKeyboard(QWidget *lpWidget)
{
    bool bHadKeyboard = lpWidget->isWindow() && lpWidget->isActiveWindow();
    lpWidget->hide();
    QWidget *lpOwner = lpWidget->parentWidget();
    if (bHadKeyboard && lpOwner && lpOwner->window()->isVisible())
        lpOwner->window()->activateWindow();
}

} // namespace

QtBackend::QtBackend()
{
    qApp->installEventFilter(this);
    InstallAccessibility();
    WakeTimer.setSingleShot(true);
    WakeTimer.setTimerType(Qt::PreciseTimer);
}

QtBackend::~QtBackend()
{
    qApp->removeEventFilter(this);
    std::vector<QWidget *> Frames;
    for (auto &[hWnd, lpWidget] : Widgets)
        if (lpWidget && lpWidget->isWindow())
            Frames.push_back(lpWidget.data());
    Widgets.clear();
    for (QWidget *lpFrame : Frames)
        delete lpFrame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

BaseUnits QtBackend::DialogBaseUnits()
{
    QFontMetrics Metrics(QApplication::font());
    int nLetters = Metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(nLetters + 26) / 52, Metrics.height()};
}

QWidget *QtBackend::WidgetOf(HWND hWnd) const
{
    auto It = Widgets.find(hWnd);
    return It == Widgets.end() ? nullptr : It->second.data();
}

DialogFrame *QtBackend::FrameOf(HWND hDlg) const { return dynamic_cast<DialogFrame *>(WidgetOf(hDlg)); }

HWND QtBackend::HandleOf(const QWidget *lpWidget) const
{
    for (const QWidget *w = lpWidget; w; w = w->parentWidget()) {
        QVariant Value = w->property(HANDLE_PROPERTY);
        if (Value.isValid())
            return static_cast<HWND>(Value.toUInt());
        if (w->isWindow())
            break;
    }
    return 0;
}

DialogFrame *QtBackend::OurFrame(QObject *lpObject) const
{
    QWidget *lpWidget = lpObject->isWidgetType() ? static_cast<QWidget *>(lpObject) : nullptr;
    DialogFrame *lpFrame = lpWidget ? dynamic_cast<DialogFrame *>(lpWidget->window()) : nullptr;
    return lpFrame && FrameOf(lpFrame->Handle()) == lpFrame ? lpFrame : nullptr;
}

bool QtBackend::CreateDialogWindow(HWND hDlg, const DialogParams &Params)
{
    DialogFrame *lpOwner = FrameOf(Params.Owner);
    Qt::WindowFlags Flags = (lpOwner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (Params.Style & WS_CAPTION)
        Flags |= Qt::WindowTitleHint;
    if (Params.Style & WS_SYSMENU)
        Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (Params.Style & WS_MINIMIZEBOX)
        Flags |= Qt::WindowMinimizeButtonHint;
    if (Params.Style & WS_MAXIMIZEBOX)
        Flags |= Qt::WindowMaximizeButtonHint;
    auto *lpFrame = new DialogFrame(hDlg, lpOwner, Flags);
    lpFrame->SetModal(Params.bModal);
    lpFrame->setProperty(HANDLE_PROPERTY, static_cast<uint>(hDlg));
    lpFrame->setWindowTitle(FromUtf8(Params.Title));
    lpFrame->bFixedSize = !(Params.Style & WS_THICKFRAME);
    lpFrame->bMaximizeBox = (Params.Style & WS_MAXIMIZEBOX) != 0;
    lpFrame->bMinimizeBox = (Params.Style & WS_MINIMIZEBOX) != 0;
    lpFrame->SetClientSize(QSize(Params.Client.Width, Params.Client.Height));
    /* Where the template puts it, on the screen there (or its owner's), as
       far as it lies on that screen. */
    const QPoint Wanted(Params.Client.X, Params.Client.Y);
    lpFrame->move(Wanted);
    const QScreen *lpScreen = QGuiApplication::screenAt(Wanted);
    lpFrame->KeepOnScreen(lpScreen ? lpScreen : lpOwner ? lpOwner->screen() : QGuiApplication::primaryScreen());
    Widgets[hDlg] = lpFrame;
    return true;
}

bool QtBackend::CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    if (!lpFrame)
        return false;
    QWidget *lpParent = lpFrame->Client();
    QWidget *lpWidget = nullptr;
    QRect Bounds(Params.Bounds.X, Params.Bounds.Y, Params.Bounds.Width, Params.Bounds.Height);
    switch (Params.Kind) {
    case ControlKind::Edit: {
        auto *lpEdit = new EditControl(hCtl, Params.Style, lpParent);
        lpEdit->setGeometry(Bounds);
        lpEdit->SetProgramText(FromUtf8(Params.Text));
        lpEdit->setFocusPolicy((Params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        QObject::connect(lpEdit, &QLineEdit::textChanged, lpEdit, [hCtl] { OnEditChanged(hCtl); });
        lpWidget = lpEdit;
        break;
    }
    case ControlKind::Button: {
        auto *lpButton = new PushButtonControl(FromUtf8(Params.Text), (Params.Style & 0x0F) == BS_DEFPUSHBUTTON, lpParent);
        lpButton->setGeometry(Bounds);
        QObject::connect(lpButton, &QPushButton::clicked, lpButton, [hCtl] { OnButtonClicked(hCtl); });
        lpWidget = lpButton;
        break;
    }
    case ControlKind::Static: {
        auto *lpLabel = new QLabel(WithoutMnemonics(FromUtf8(Params.Text)), lpParent);
        lpLabel->setTextFormat(Qt::PlainText);
        DWORD Type = Params.Style & 0x0F;
        Qt::Alignment Horizontal = Type == SS_CENTER ? Qt::AlignHCenter : Type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        lpLabel->setAlignment(Horizontal | Qt::AlignTop);
        lpLabel->setWordWrap(Type == SS_LEFT || Type == SS_CENTER || Type == SS_RIGHT);
        lpLabel->setGeometry(Bounds);
        lpWidget = lpLabel;
        break;
    }
    case ControlKind::StaticIcon: {
        /* An icon static takes the size of its icon. */
        auto *lpLabel = new QLabel(lpParent);
        if (Params.Icon) {
            lpLabel->setPixmap(QPixmap::fromImage(ImageOf(*Params.Icon)));
            Bounds.setSize(QSize(Params.Icon->Width, Params.Icon->Height));
        }
        lpLabel->setGeometry(Bounds);
        lpWidget = lpLabel;
        break;
    }
    case ControlKind::ScrollBar: {
        auto *lpBar = new ScrollBarControl(hCtl, (Params.Style & SBS_VERT) != 0, lpParent);
        lpBar->setGeometry(Bounds);
        lpWidget = lpBar;
        break;
    }
    default:
        return false;
    }
    lpWidget->setProperty(HANDLE_PROPERTY, static_cast<uint>(hCtl));
    if (!Params.AccessibleName.empty())
        lpWidget->setAccessibleName(FromUtf8(Params.AccessibleName));
    else if (Params.Kind == ControlKind::StaticIcon)
        MarkDecorative(lpWidget);
    lpWidget->setEnabled(!(Params.Style & WS_DISABLED));
    lpWidget->setVisible((Params.Style & WS_VISIBLE) != 0);
    Widgets[hCtl] = lpWidget;
    return true;
}

void QtBackend::Forget(HWND hWnd)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    Widgets.erase(hWnd);
    if (!lpWidget)
        return;
    for (auto It = Widgets.begin(); It != Widgets.end();) {
        QWidget *lpOther = It->second.data();
        if (lpOther && lpWidget->isAncestorOf(lpOther))
            It = Widgets.erase(It);
        else
            ++It;
    }
}

void QtBackend::DestroyWindow(HWND hWnd)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    Forget(hWnd);
    if (!lpWidget)
        return;
    /* The widget may be in the middle of its own signal (a button whose
       click destroys its dialog), so it goes once control is back here. */
    lpWidget->blockSignals(true);
    for (QWidget *lpChild : lpWidget->findChildren<QWidget *>())
        lpChild->blockSignals(true);
    HideHandingBackKeyboard(lpWidget);
    lpWidget->deleteLater();
}

void QtBackend::SetText(HWND hWnd, const std::string &Utf8)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    QString Text = FromUtf8(Utf8);
    if (auto *lpEdit = dynamic_cast<EditControl *>(lpWidget))
        lpEdit->SetProgramText(Text);
    else if (auto *lpButton = dynamic_cast<QPushButton *>(lpWidget))
        lpButton->setText(Text);
    else if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpWidget))
        lpFrame->setWindowTitle(Text);
    else if (auto *lpLabel = dynamic_cast<QLabel *>(lpWidget))
        lpLabel->setText(WithoutMnemonics(Text));
}

std::string QtBackend::GetText(HWND hWnd)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    if (auto *lpEdit = dynamic_cast<QLineEdit *>(lpWidget))
        return ToUtf8(lpEdit->text());
    if (auto *lpButton = dynamic_cast<QPushButton *>(lpWidget))
        return ToUtf8(lpButton->text());
    if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpWidget))
        return ToUtf8(lpFrame->windowTitle());
    if (auto *lpLabel = dynamic_cast<QLabel *>(lpWidget))
        return ToUtf8(lpLabel->text());
    return std::string();
}

void QtBackend::Show(HWND hWnd, int nCmdShow)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    if (!lpWidget)
        return;
    if (!lpWidget->isWindow()) {
        lpWidget->setVisible(nCmdShow != SW_HIDE);
        return;
    }
    bool bActivate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
    lpWidget->setAttribute(Qt::WA_ShowWithoutActivating, !bActivate);
    switch (nCmdShow) {
    case SW_HIDE:
        HideHandingBackKeyboard(lpWidget);
        return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (DialogFrame *lpFrame = FrameOf(hWnd))
            lpFrame->ShowMinimizedForProgram();
        else
            lpWidget->showMinimized();
        return;
    case SW_SHOWMAXIMIZED:
        if (DialogFrame *lpFrame = FrameOf(hWnd))
            lpFrame->ShowMaximizedForProgram();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        lpWidget->showNormal();
        break;
    default:
        lpWidget->show();
        break;
    }
    if (bActivate) {
        lpWidget->raise();
        lpWidget->activateWindow();
    }
}

void QtBackend::Update(HWND hDlg)
{
    QWidget *lpWidget = WidgetOf(hDlg);
    if (lpWidget && lpWidget->isVisible())
        lpWidget->repaint();
}

bool QtBackend::IsVisible(HWND hWnd)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    return lpWidget && lpWidget->isVisible();
}

Rect QtBackend::ClientArea(HWND hDlg)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    if (!lpFrame)
        return {};
    QPoint Origin = lpFrame->Client()->mapToGlobal(QPoint(0, 0));
    return {Origin.x(), Origin.y(), lpFrame->Client()->width(), lpFrame->Client()->height()};
}

void QtBackend::SetEnabled(HWND hWnd, bool bEnabled)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    /* A blocked frame disables its scroll bars, which lets go of any hold. */
    if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpWidget))
        lpFrame->SetInputBlocked(!bEnabled);
    else if (lpWidget)
        SetControlEnabled(lpWidget, bEnabled);
}

void QtBackend::SetFocus(HWND hWnd)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpWidget))
        lpWidget = lpFrame->Client();
    if (lpWidget)
        lpWidget->setFocus(Qt::OtherFocusReason);
}

HWND QtBackend::GetFocus()
{
    QWidget *lpFocus = QApplication::focusWidget();
    return lpFocus && OurFrame(lpFocus) ? HandleOf(lpFocus) : 0;
}

void QtBackend::SelectAllText(HWND hEdit)
{
    if (auto *lpEdit = dynamic_cast<QLineEdit *>(WidgetOf(hEdit)))
        lpEdit->selectAll();
}

/* One QIcon per icon handle: a new one for every dialog would leave a new
   set of pixmaps in Qt's cache each time (5 000 About boxes grew the
   process by 13 MB). Besides its own size the icon offers whole multiples
   of it, each pixel grown into a square, so that a dock or a window switcher
   asking for a large icon shows it crisp instead of smoothing it up. */
const QIcon &QtBackend::IconOf(HICON hIcon, const IconPicture &Picture)
{
    MadeIcon &Made = Icons[hIcon];
    if (Made.lpPicture != &Picture || Made.Icon.isNull()) {
        Made.lpPicture = &Picture;
        const QImage Image = ImageOf(Picture);
        Made.Icon = QIcon();
        for (int nFactor : {1, 2, 3, 4})
            Made.Icon.addPixmap(QPixmap::fromImage(
                Image.scaled(Image.size() * nFactor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return Made.Icon;
}

void QtBackend::Announce(HWND hDlg, const std::string &Utf8)
{
    if (DialogFrame *lpFrame = FrameOf(hDlg))
        lpFrame->Announce(FromUtf8(Utf8));
}

void QtBackend::SetIcon(HWND hDlg, HICON hIcon, const IconPicture *lpIcon)
{
    if (DialogFrame *lpFrame = FrameOf(hDlg))
        lpFrame->setWindowIcon(hIcon && lpIcon ? IconOf(hIcon, *lpIcon) : QIcon());
}

} // namespace win16
