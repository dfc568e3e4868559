// qt_accessibility.cpp: the accessible interfaces of the application, dialog frames and their client areas, edit fields, scroll bars and notices, and the factory that gives them out.
#include "qt_accessibility.h"

#include "qt_dialog_frame.h"
#include "qt_edit.h"
#include "qt_scroll_bar.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>

#include <algorithm>
#include <utility>

namespace win16 {

namespace {

const char *const DECORATIVE_PROPERTY = "win16.decorative";

QString &ApplicationName()
{
    static QString Name;
    return Name;
}

/* The application, by the program's own name. */
class ApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && !ApplicationName().isEmpty())
            return ApplicationName();
        return QAccessibleApplication::text(Kind);
    }
};

/* A dialog's client area: its controls, less the decoration. */
class ClientAccessible : public QAccessibleWidget {
public:
    explicit ClientAccessible(QWidget *lpClient) : QAccessibleWidget(lpClient, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface *child(int nIndex) const override
    {
        const QList<QWidget *> Shown = Children();
        return nIndex >= 0 && nIndex < Shown.size() ? QAccessible::queryAccessibleInterface(Shown[nIndex]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *lpChild) const override
    {
        return lpChild ? static_cast<int>(Children().indexOf(qobject_cast<QWidget *>(lpChild->object()))) : -1;
    }

private:
    QList<QWidget *> Children() const
    {
        QList<QWidget *> Shown;
        for (QWidget *lpChild : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!lpChild->isWindow() && !lpChild->property(DECORATIVE_PROPERTY).toBool())
                Shown.append(lpChild);
        return Shown;
    }
};

/* A dialog window: the dialog role, its caption as its name, and modal
   when its owner waits for it. Screen readers read the notices inside a
   dialog (the About box's lines) when it opens. */
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(DialogFrame *lpFrame) : QAccessibleWidget(lpFrame, QAccessible::Dialog) {}

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.modal = static_cast<DialogFrame *>(widget())->IsModal();
        return State;
    }
};

/* A scroll bar: its two arrows are its actions, Increase for the upper one
   and Decrease for the lower one, and doing one steps as a click does. */
class ScrollBarAccessible : public QAccessibleWidget {
public:
    explicit ScrollBarAccessible(ScrollBarControl *lpBar) : QAccessibleWidget(lpBar, QAccessible::ScrollBar) {}

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    QString localizedActionDescription(const QString &Name) const override
    {
        return Name == increaseAction() ? QStringLiteral("Step up by one") : QStringLiteral("Step down by one");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &Name) override
    {
        auto *lpBar = static_cast<ScrollBarControl *>(widget());
        if (lpBar->isEnabled() && (Name == increaseAction() || Name == decreaseAction()))
            lpBar->Step(Name == increaseAction());
    }
};

/* An edit field, as Qt shows a line edit, except that whatever an
   assistive tool writes (the text set, replaced, inserted, deleted or
   pasted) goes in as typing does: through the edit rules, and not at all
   while the field or its dialog takes no input. */
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditControl *lpEdit) : QAccessibleWidget(lpEdit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.readOnly = Edit()->isReadOnly();
        State.editable = !State.readOnly;
        State.selectableText = true;
        return State;
    }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(Kind);
    }
    void setText(QAccessible::Text Kind, const QString &Text) override
    {
        if (Kind == QAccessible::Value)
            replaceText(0, characterCount(), Text);
        else
            QAccessibleWidget::setText(Kind, Text);
    }

    /* Reading, the selection and the cursor; every range is kept to the
       text first. */
    QString text(int nStart, int nEnd) const override
    {
        const auto [nFrom, nTo] = WithinText(nStart, nEnd);
        return Edit()->text().mid(nFrom, nTo - nFrom);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int nPosition) override { Edit()->setCursorPosition(nPosition); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int nIndex, int *lpStart, int *lpEnd) const override
    {
        *lpStart = *lpEnd = 0;
        if (nIndex == 0 && Edit()->hasSelectedText()) {
            *lpStart = Edit()->selectionStart();
            *lpEnd = Edit()->selectionEnd();
        }
    }
    void addSelection(int nStart, int nEnd) override { setSelection(0, nStart, nEnd); }
    void setSelection(int nIndex, int nStart, int nEnd) override
    {
        const auto [nFrom, nTo] = WithinText(nStart, nEnd);
        if (nIndex == 0)
            Edit()->setSelection(nFrom, nTo - nFrom);
    }
    void removeSelection(int nIndex) override
    {
        if (nIndex == 0)
            Edit()->deselect();
    }
    QRect characterRect(int nOffset) const override { return Edit()->CharacterRect(nOffset); }
    int offsetAtPoint(const QPoint &Point) const override { return Edit()->cursorPositionAt(Edit()->mapFromGlobal(Point)); }
    void scrollToSubstring(int nStart, int nEnd) override
    {
        Edit()->setCursorPosition(nEnd);
        Edit()->setCursorPosition(nStart);
    }
    /* A line edit's text has no attributes of its own. */
    QString attributes(int nOffset, int *lpStart, int *lpEnd) const override
    {
        *lpStart = *lpEnd = nOffset;
        return QString();
    }

    /* Writing. */
    void deleteText(int nStart, int nEnd) override { Edit()->WriteAsTyped(nStart, nEnd, QString()); }
    void insertText(int nOffset, const QString &Text) override { Edit()->WriteAsTyped(nOffset, nOffset, Text); }
    void replaceText(int nStart, int nEnd, const QString &Text) override { Edit()->WriteAsTyped(nStart, nEnd, Text); }

private:
    EditControl *Edit() const { return static_cast<EditControl *>(widget()); }
    std::pair<int, int> WithinText(int nStart, int nEnd) const
    {
        const int nCount = characterCount();
        nStart = std::clamp(nStart, 0, nCount);
        return {nStart, std::clamp(nEnd, nStart, nCount)};
    }
};

/* The notice: a notification, named by what it announces. */
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(NoticeWidget *lpNotice) : QAccessibleWidget(lpNotice, QAccessible::Notification) {}
};

QAccessibleInterface *LayerAccessible(const QString &, QObject *lpObject)
{
    if (lpObject && lpObject == qApp)
        return new ApplicationAccessible;
    if (!lpObject || !lpObject->isWidgetType())
        return nullptr;
    if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpObject))
        return new FrameAccessible(lpFrame);
    if (auto *lpFrame = dynamic_cast<DialogFrame *>(lpObject->parent()); lpFrame && lpFrame->Client() == lpObject)
        return new ClientAccessible(lpFrame->Client());
    if (auto *lpEdit = dynamic_cast<EditControl *>(lpObject))
        return new EditAccessible(lpEdit);
    if (auto *lpBar = dynamic_cast<ScrollBarControl *>(lpObject))
        return new ScrollBarAccessible(lpBar);
    if (auto *lpNotice = dynamic_cast<NoticeWidget *>(lpObject))
        return new NoticeAccessible(lpNotice);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool bInstalled = false;
    if (!bInstalled) {
        QAccessible::installFactory(LayerAccessible);
        GuardAccessibilityBus();
        bInstalled = true;
    }
}

void SetAccessibleApplicationName(const QString &Name) { ApplicationName() = Name; }

void MarkDecorative(QWidget *lpWidget) { lpWidget->setProperty(DECORATIVE_PROPERTY, true); }

/* Hidden until its first announcement: a notice shown with its dialog
   would be read as an empty notification when the dialog opens. */
NoticeWidget::NoticeWidget(QWidget *lpParent) : QWidget(lpParent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

/* A notification speaks when it shows, whatever it showed before: hidden
   and shown again, the same result twice is spoken twice, once each. */
void NoticeWidget::Announce(const QString &Text)
{
    setAccessibleName(Text);
    ++nCount;
    hide();
    show();
}

} // namespace win16
