// qt_accessibility_bus.cpp: what assistive tools ask of the window over the accessibility bus, checked before Qt's bridge answers: ranges kept to the text, only the characters sent taken, and writes and actions refused with a refusal, not a success.
//
// Qt's bridge answers the AT-SPI requests itself, and some of them it
// cannot be trusted with: it walks a text range one offset at a time,
// whatever its size (a range of 2^32 offsets freezes the window), it pads
// an inserted text to the length the request names with memory it never
// wrote, and it reports every write and every action as done, refused or
// not. The guard stands in its place on the bus, mends those requests, or
// answers them itself, and hands everything else to the bridge unchanged.
#include "qt_accessibility.h"

#include "qt_dialog_frame.h"
#include "qt_edit.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace win16 {

namespace {

/* Where Qt's bridge answers for every accessible object, on the bus Qt
   names "a11y". */
const char *const ACCESSIBLE_PATH = "/org/a11y/atspi/accessible";
const char *const BRIDGE_CONNECTION = "a11y";
const char *const OBJECT_PREFIX = "/org/a11y/atspi/accessible/";

/* The object a request is for: its path ends in the object's id. */
QAccessibleInterface *TargetOf(const QDBusMessage &Request)
{
    const QString Path = Request.path();
    if (!Path.startsWith(QLatin1String(OBJECT_PREFIX)))
        return nullptr;
    bool bNumber = false;
    const uint nId = QStringView(Path).mid(static_cast<qsizetype>(qstrlen(OBJECT_PREFIX))).toUInt(&bNumber);
    return bNumber ? QAccessible::accessibleInterface(nId) : nullptr;
}

/* Whether what an object belongs to takes input: a control, a menu item
   or a title of the menu bar refuses it while it or anything it lies in
   is disabled, or its dialog is blocked under a modal one. */
bool TakesInput(const QObject *lpObject)
{
    for (const QObject *lpAt = lpObject; lpAt; lpAt = lpAt->parent()) {
        if (auto *lpAction = qobject_cast<const QAction *>(lpAt); lpAction && !lpAction->isEnabled())
            return false;
        if (auto *lpWidget = qobject_cast<const QWidget *>(lpAt); lpWidget && !lpWidget->isEnabled())
            return false;
        if (auto *lpFrame = dynamic_cast<const DialogFrame *>(lpAt))
            return !lpFrame->IsInputBlocked();
    }
    return true;
}

/* At most the first nLength characters of Text (all of it for a negative
   length, as a C string's length of -1 means): never more than were sent. */
QString FirstCharacters(const QString &Text, int nLength)
{
    const std::u32string Whole = Text.toStdU32String();
    const std::size_t nTaken = nLength < 0 ? Whole.size() : std::min(Whole.size(), static_cast<std::size_t>(nLength));
    return QString::fromUcs4(Whole.data(), static_cast<qsizetype>(nTaken));
}

class BusGuard : public QDBusVirtualObject {
public:
    explicit BusGuard(QDBusVirtualObject *lpBridge) : lpBridge(lpBridge) {}

    QString introspect(const QString &Path) const override { return lpBridge ? lpBridge->introspect(Path) : QString(); }
    bool handleMessage(const QDBusMessage &Request, const QDBusConnection &Bus) override;
    QDBusVirtualObject *Bridge() const { return lpBridge; }

private:
    bool Answer(const QDBusMessage &Request, const QDBusConnection &Bus, bool bDone) const
    {
        return Bus.send(Request.createReply(QVariant(bDone)));
    }
    bool Pass(const QDBusMessage &Request, const QDBusConnection &Bus, const QList<QVariant> &Arguments)
    {
        QDBusMessage Mended = Request;
        Mended.setArguments(Arguments);
        return lpBridge->handleMessage(Mended, Bus);
    }
    bool Text(QAccessibleInterface *lpTarget, const QDBusMessage &Request, const QDBusConnection &Bus);
    bool EditableText(QAccessibleInterface *lpTarget, const QDBusMessage &Request, const QDBusConnection &Bus);

    QPointer<QDBusVirtualObject> lpBridge;
};

bool BusGuard::handleMessage(const QDBusMessage &Request, const QDBusConnection &Bus)
{
    if (!lpBridge)
        return false;
    QAccessibleInterface *lpTarget = Request.type() == QDBusMessage::MethodCallMessage ? TargetOf(Request) : nullptr;
    if (lpTarget && lpTarget->isValid()) {
        const QString Interface = Request.interface();
        if (Interface == QLatin1String("org.a11y.atspi.Action") && Request.member() == QLatin1String("DoAction") &&
            !TakesInput(lpTarget->object()))
            return Answer(Request, Bus, false);
        if (Interface == QLatin1String("org.a11y.atspi.Text") && lpTarget->textInterface())
            return Text(lpTarget, Request, Bus);
        if (Interface == QLatin1String("org.a11y.atspi.EditableText") && lpTarget->editableTextInterface())
            return EditableText(lpTarget, Request, Bus);
    }
    return lpBridge->handleMessage(Request, Bus);
}

/* The bridge measures a range one offset after the other: the range is
   kept to the text first (an end of -1 is the text's end). */
bool BusGuard::Text(QAccessibleInterface *lpTarget, const QDBusMessage &Request, const QDBusConnection &Bus)
{
    QList<QVariant> Arguments = Request.arguments();
    if (Request.member() != QLatin1String("GetRangeExtents") || Arguments.size() != 3)
        return lpBridge->handleMessage(Request, Bus);
    const int nCount = lpTarget->textInterface()->characterCount();
    const int nEnd = Arguments[1].toInt() == -1 ? nCount : std::clamp(Arguments[1].toInt(), 0, nCount);
    Arguments[0] = std::clamp(Arguments[0].toInt(), 0, nCount);
    Arguments[1] = nEnd;
    return Pass(Request, Bus, Arguments);
}

/* An edit field's writes are answered here, with whether the field took
   them: a read-only field, one that takes no input, or edit rules that
   take none of the text refuse. Other editable texts only have an inserted
   text kept to the characters sent. */
bool BusGuard::EditableText(QAccessibleInterface *lpTarget, const QDBusMessage &Request, const QDBusConnection &Bus)
{
    const QString Member = Request.member();
    QList<QVariant> Arguments = Request.arguments();
    auto *lpEdit = dynamic_cast<EditControl *>(lpTarget->object());
    if (Member == QLatin1String("InsertText") && Arguments.size() == 3) {
        const QString Text = FirstCharacters(Arguments[1].toString(), Arguments[2].toInt());
        if (lpEdit)
            return Answer(Request, Bus, lpEdit->WriteAsTyped(Arguments[0].toInt(), Arguments[0].toInt(), Text));
        Arguments[1] = Text;
        Arguments[2] = static_cast<int>(Text.size());
        return Pass(Request, Bus, Arguments);
    }
    if (!lpEdit)
        return lpBridge->handleMessage(Request, Bus);
    const int nLength = static_cast<int>(lpEdit->text().size());
    /* An end of -1 is the text's end. */
    auto End = [nLength](const QVariant &Value) { return Value.toInt() < 0 ? nLength : Value.toInt(); };
    if (Member == QLatin1String("SetTextContents") && Arguments.size() == 1)
        return Answer(Request, Bus, lpEdit->WriteAsTyped(0, nLength, Arguments[0].toString()));
    if (Member == QLatin1String("DeleteText") && Arguments.size() == 2)
        return Answer(Request, Bus, lpEdit->WriteAsTyped(Arguments[0].toInt(), End(Arguments[1]), QString()));
    if (Member == QLatin1String("CutText") && Arguments.size() == 2) {
        const int nStart = std::clamp(Arguments[0].toInt(), 0, nLength);
        const int nEnd = std::clamp(End(Arguments[1]), nStart, nLength);
        const QString Cut = lpEdit->text().mid(nStart, nEnd - nStart);
        const bool bDone = lpEdit->WriteAsTyped(nStart, nEnd, QString());
        if (bDone && !Cut.isEmpty())
            QGuiApplication::clipboard()->setText(Cut);
        return Answer(Request, Bus, bDone);
    }
    if (Member == QLatin1String("PasteText") && Arguments.size() == 1)
        return Answer(Request, Bus,
                      lpEdit->WriteAsTyped(Arguments[0].toInt(), Arguments[0].toInt(), QGuiApplication::clipboard()->text()));
    return lpBridge->handleMessage(Request, Bus);
}

/* The guard takes the bridge's place on the bus once the bridge has taken
   it, which it does when an assistive tool first makes accessibility
   active: Qt tells its observers just before, so the guard is put there
   from the event loop, before any request can reach the bridge. */
void StandInFrontOfTheBridge()
{
    static QPointer<BusGuard> lpGuard;
    QDBusConnection Bus{QString::fromLatin1(BRIDGE_CONNECTION)};
    if (!Bus.isConnected())
        return;
    auto *lpRegistered = qobject_cast<QDBusVirtualObject *>(Bus.objectRegisteredAt(QLatin1String(ACCESSIBLE_PATH)));
    if (!lpRegistered || lpRegistered == lpGuard)
        return;
    delete lpGuard;
    lpGuard = new BusGuard(lpRegistered);
    lpGuard->setParent(qApp);
    Bus.unregisterObject(QLatin1String(ACCESSIBLE_PATH));
    if (!Bus.registerVirtualObject(QLatin1String(ACCESSIBLE_PATH), lpGuard, QDBusConnection::SubPath))
        Bus.registerVirtualObject(QLatin1String(ACCESSIBLE_PATH), lpRegistered, QDBusConnection::SubPath);
}

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool bActive) override
    {
        if (bActive && qApp)
            QMetaObject::invokeMethod(qApp, StandInFrontOfTheBridge, Qt::QueuedConnection);
    }
};

} // namespace

void GuardAccessibilityBus()
{
    static ActivationWatch Watch;
    QAccessible::installActivationObserver(&Watch);
    if (qApp)
        QMetaObject::invokeMethod(qApp, StandInFrontOfTheBridge, Qt::QueuedConnection);
}

} // namespace win16
