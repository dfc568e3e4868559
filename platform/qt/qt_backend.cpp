// qt_backend.cpp: dialogs and controls as Qt widgets, the keyboard taken into the message queue, menus and message boxes.
#include "qt_backend.h"

#include "labels.h"
#include "qt_accessibility.h"
#include "qt_controls.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace win16 {

namespace {

const char *const HANDLE_PROPERTY = "win16.hwnd";

QString FromUtf8(const std::string &Text) { return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())); }

std::string ToUtf8(const QString &Text) { return Text.toUtf8().toStdString(); }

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

struct KeyMapping {
    int nQtKey;
    WORD VirtualKey;
};

const KeyMapping KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Plus, 0xBB},         {Qt::Key_Equal, 0xBB},        {Qt::Key_Comma, 0xBC},         {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},       {Qt::Key_Slash, 0xBF},        {Qt::Key_Semicolon, 0xBA},
};

WORD VirtualKeyOf(int nQtKey)
{
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return static_cast<WORD>(nQtKey);
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (nQtKey - Qt::Key_F1));
    for (const KeyMapping &M : KeyTable)
        if (M.nQtKey == nQtKey)
            return M.VirtualKey;
    return 0;
}

bool IsKeyEvent(QEvent::Type Type) { return Type == QEvent::KeyPress || Type == QEvent::KeyRelease; }

bool IsInputEvent(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

QMessageBox::Icon IconOfMark(MessageMark Mark)
{
    switch (Mark) {
    case MessageMark::Stop:
        return QMessageBox::Critical;
    case MessageMark::Question:
        return QMessageBox::Question;
    case MessageMark::Exclamation:
        return QMessageBox::Warning;
    case MessageMark::Information:
        return QMessageBox::Information;
    case MessageMark::None:
        break;
    }
    return QMessageBox::NoIcon;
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

int QtKeyOf(WORD VirtualKey)
{
    if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
        return VirtualKey;
    if (VirtualKey >= VK_F1 && VirtualKey < VK_F1 + 24)
        return Qt::Key_F1 + (VirtualKey - VK_F1);
    for (const KeyMapping &M : KeyTable)
        if (M.VirtualKey == VirtualKey)
            return M.nQtKey;
    return Qt::Key_unknown;
}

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
    lpFrame->SetClientSize(QSize(Params.Client.Width, Params.Client.Height));
    lpFrame->move(Params.Client.X, Params.Client.Y);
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
        auto *lpButton = new QPushButton(FromUtf8(Params.Text), lpParent);
        lpButton->setAutoDefault(false);
        lpButton->setDefault((Params.Style & 0x0F) == BS_DEFPUSHBUTTON);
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
        lpWidget->showMinimized();
        return;
    case SW_SHOWMAXIMIZED:
        lpWidget->showMaximized();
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

void QtBackend::SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    if (!lpFrame)
        return;
    if (Menu.empty()) {
        lpFrame->SetMenuBar(nullptr);
        return;
    }
    auto *lpBar = new QMenuBar(lpFrame);
    lpBar->setNativeMenuBar(false);
    auto *lpStyle = new MenuKeyboardStyle;
    lpStyle->setParent(lpBar);
    lpBar->setStyle(lpStyle);
    auto AddItems = [hDlg](auto &Self, QWidget *lpTo, const std::vector<MenuItemTemplate> &Items) -> void {
        for (const MenuItemTemplate &Item : Items) {
            const QString Text = FromUtf8(WithChoosingLetterMarked(Item.Text));
            QAction *lpAction;
            if (Item.Flags & MENU_FLAG_POPUP) {
                auto *lpPopup = new QMenu(Text, lpTo);
                Self(Self, lpPopup, Item.Children);
                lpAction = lpPopup->menuAction();
            } else if (IsMenuSeparator(Item)) {
                lpAction = new QAction(lpTo);
                lpAction->setSeparator(true);
            } else {
                lpAction = new QAction(Text, lpTo);
                WORD wId = Item.Id;
                QObject::connect(lpAction, &QAction::triggered, lpAction, [hDlg, wId] { OnMenuCommand(hDlg, wId); });
            }
            lpAction->setEnabled(!(Item.Flags & (MENU_FLAG_GRAYED | MENU_FLAG_DISABLED)));
            if (Item.Flags & MENU_FLAG_CHECKED) {
                lpAction->setCheckable(true);
                lpAction->setChecked(true);
            }
            lpTo->addAction(lpAction);
        }
    };
    AddItems(AddItems, lpBar, Menu);
    lpFrame->SetMenuBar(lpBar);
}

void QtBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    QMenuBar *lpBar = lpFrame ? lpFrame->MenuBar() : nullptr;
    if (!lpBar || lpBar->actions().isEmpty())
        return;
    if (nPopup < 0) {
        SelectMenuBar(lpFrame);
        return;
    }
    /* A pop-up opened from the keyboard has its first item selected, so
       that Enter chooses it, as on Windows; one opened by the mouse has none. */
    QAction *lpAction = lpBar->actions().value(nPopup);
    if (!lpAction)
        return;
    lpBar->setActiveAction(lpAction);
    if (QMenu *lpPopup = lpAction->menu())
        for (QAction *lpItem : lpPopup->actions())
            if (lpItem->isEnabled() && !lpItem->isSeparator() && lpItem->isVisible()) {
                lpPopup->setActiveAction(lpItem);
                break;
            }
}

/* The menu bar takes the keyboard with its first pop-up highlighted, none
   opened, the way it does when Alt is pressed and released alone. */
void QtBackend::SelectMenuBar(DialogFrame *lpFrame)
{
    QWidget *lpTarget = lpFrame->focusWidget() ? lpFrame->focusWidget() : lpFrame;
    QKeyEvent Override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    ++nReplaying;
    for (QKeyEvent *lpEvent : {&Override, &Press, &Release})
        QCoreApplication::sendEvent(lpTarget, lpEvent);
    --nReplaying;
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

void QtBackend::SendKeyEvent(QWidget *lpWidget, QKeyEvent &Event)
{
    ++nReplaying;
    QCoreApplication::sendEvent(lpWidget, &Event);
    --nReplaying;
}

/* A key Qt reported is replayed as it came; one the program made is its
   key alone, or the character it types, inserted as typing would. */
void QtBackend::DeliverKey(HWND hCtl, const KeyInput &Key)
{
    QWidget *lpWidget = WidgetOf(hCtl);
    if (!lpWidget || !lpWidget->isEnabled())
        return;
    const QEvent::Type Type = Key.bDown ? QEvent::KeyPress : QEvent::KeyRelease;
    if (Key.Native.Key) {
        QKeyEvent Event(Type, static_cast<int>(Key.Native.Key), Qt::KeyboardModifiers(Key.Native.Modifiers),
                        Key.Native.ScanCode, Key.Native.VirtualKey, Key.Native.NativeModifiers, FromUtf8(Key.Text),
                        Key.bRepeat);
        SendKeyEvent(lpWidget, Event);
        return;
    }
    if (!Key.VirtualKey) {
        const QString Typed = FromUtf8(Key.Text);
        if (auto *lpEdit = dynamic_cast<QLineEdit *>(lpWidget);
            lpEdit && !Typed.isEmpty() && Typed[0] >= QChar(0x20) && !lpEdit->isReadOnly())
            lpEdit->insert(Typed);
        return;
    }
    QKeyEvent Event(Type, QtKeyOf(Key.VirtualKey), Qt::NoModifier);
    SendKeyEvent(lpWidget, Event);
}

/* Takes a key away from a dialog's widget and queues it as a message. */
bool QtBackend::TakeKey(QWidget *lpWidget, QKeyEvent *lpKey)
{
    HWND hTarget = HandleOf(lpWidget);
    if (!hTarget)
        return false;
    KeyInput Input;
    Input.bDown = lpKey->type() == QEvent::KeyPress;
    Input.bRepeat = lpKey->isAutoRepeat();
    Input.VirtualKey = VirtualKeyOf(lpKey->key());
    Input.bShift = lpKey->modifiers() & Qt::ShiftModifier;
    Input.bControl = lpKey->modifiers() & Qt::ControlModifier;
    Input.bAlt = lpKey->modifiers() & Qt::AltModifier;
    Input.Text = ToUtf8(lpKey->text());
    Input.Native.Key = static_cast<std::uint32_t>(lpKey->key());
    Input.Native.Modifiers = static_cast<std::uint32_t>(lpKey->modifiers().toInt());
    Input.Native.ScanCode = lpKey->nativeScanCode();
    Input.Native.VirtualKey = lpKey->nativeVirtualKey();
    Input.Native.NativeModifiers = lpKey->nativeModifiers();
    OnKey(hTarget, Input);
    return true;
}

bool QtBackend::eventFilter(QObject *lpWatched, QEvent *lpEvent)
{
    ScrollBarControl::NoticeHoldEnd(lpWatched, lpEvent);
    QEvent::Type Type = lpEvent->type();
    if (!IsInputEvent(Type) || nReplaying)
        return false;
    DialogFrame *lpFrame = OurFrame(lpWatched);
    if (!lpFrame)
        return false;
    if (lpFrame->IsInputBlocked())
        return true;
    /* The menu bar keeps its own keyboard while it is active. */
    if (qobject_cast<QMenuBar *>(lpWatched))
        return false;
    if (IsKeyEvent(Type))
        return TakeKey(static_cast<QWidget *>(lpWatched), static_cast<QKeyEvent *>(lpEvent));
    return false;
}

/* The buttons stay in the order the core gives, left to right: all of one
   role, so that no platform's layout sorts them. */
int QtBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Params)
{
    QWidget *lpOwner = WidgetOf(hOwner);
    QMessageBox Box(IconOfMark(Params.Mark), FromUtf8(Params.Caption), FromUtf8(Params.Text), QMessageBox::NoButton,
                    lpOwner);
    std::vector<QPushButton *> Buttons;
    for (const MessageBoxButton &Button : Params.Buttons) {
        QPushButton *lpButton = Box.addButton(FromUtf8(Button.Label), QMessageBox::ActionRole);
        Buttons.push_back(lpButton);
        if (Button.nAnswer == Params.nCloseAnswer)
            Box.setEscapeButton(lpButton);
    }
    Box.setDefaultButton(Buttons.at(Params.nDefault));
    Box.setWindowModality(lpOwner && !Params.bSystemModal ? Qt::WindowModal : Qt::ApplicationModal);
    if (Params.bSystemModal)
        Box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Box.exec();
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Box.clickedButton() == Buttons[i])
            return Params.Buttons[i].nAnswer;
    return Params.nCloseAnswer ? Params.nCloseAnswer : Params.Buttons.at(Params.nDefault).nAnswer;
}

void QtBackend::WaitForInput(int nTimeoutMs)
{
    if (nTimeoutMs >= 0)
        WakeTimer.start(nTimeoutMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    WakeTimer.stop();
    /* Widgets let go of while their own signals ran are freed here. */
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtBackend::WakeUp()
{
    if (QAbstractEventDispatcher *lpDispatcher = QAbstractEventDispatcher::instance())
        lpDispatcher->wakeUp();
}

} // namespace win16
