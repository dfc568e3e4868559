// qt_input.cpp: the window backend's input: keys taken from the widgets into the layer's queue and handed back to their control, Qt's keys as virtual keys, and the wait for input.
#include "qt_backend.h"

#include "qt_dialog_frame.h"
#include "qt_scroll_bar.h"
#include "qt_shared.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace win16 {

namespace {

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
    {Qt::Key_Plus, VK_OEM_PLUS},  {Qt::Key_Equal, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2}, {Qt::Key_Semicolon, VK_OEM_1},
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
    if (const QKeyEvent *lpKept = KeptKey(Key.NativeToken)) {
        std::unique_ptr<QKeyEvent> Replayed(lpKept->clone());
        SendKeyEvent(lpWidget, *Replayed);
        return;
    }
    const QEvent::Type Type = Key.bDown ? QEvent::KeyPress : QEvent::KeyRelease;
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
    Input.NativeToken = KeepKey(*lpKey);
    OnKey(hTarget, Input);
    return true;
}

std::uint32_t QtBackend::KeepKey(const QKeyEvent &Key)
{
    constexpr size_t KEPT_KEYS = 256;
    const std::uint32_t Token = nNextKeyToken++;
    if (nNextKeyToken == 0)
        nNextKeyToken = 1;
    KeptKeys.emplace_back(Token, std::unique_ptr<QKeyEvent>(Key.clone()));
    if (KeptKeys.size() > KEPT_KEYS)
        KeptKeys.pop_front();
    return Token;
}

const QKeyEvent *QtBackend::KeptKey(std::uint32_t Token) const
{
    if (!Token)
        return nullptr;
    for (const auto &[Kept, lpKey] : KeptKeys)
        if (Kept == Token)
            return lpKey.get();
    return nullptr;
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
