// qt_controls.cpp: the dialog frame, edit fields under the layer's edit rules, and scroll bars that draw their parts and tell the layer what the mouse does to them.
#include "qt_controls.h"

#include "backend.h"
#include "edit_rules.h"
#include "qt_accessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace win16 {

namespace {

/* The smallest a read-only field draws a text that does not fit, as a
   share of the dialog font's size. */
constexpr qreal MIN_SHRUNK_TEXT = 0.5;

/* The range the thumb moves over; the program never sets one. */
constexpr int THUMB_RANGE = 100;

} // namespace

DialogFrame::DialogFrame(HWND hDlg, QWidget *lpOwner, Qt::WindowFlags Flags)
    : QWidget(lpOwner, Flags), hDlg(hDlg), lpClient(new QWidget(this)), lpNotice(new NoticeWidget(lpClient))
{
    lpClient->setObjectName("client");
}

void DialogFrame::Announce(const QString &Text) { lpNotice->Announce(Text); }

/* The menu bar spans the window, however it is resized; the controls stay
   where they are. */
void DialogFrame::resizeEvent(QResizeEvent *lpEvent)
{
    QWidget::resizeEvent(lpEvent);
    if (lpMenuBar)
        lpMenuBar->setGeometry(0, 0, width(), lpMenuBar->height());
}

void DialogFrame::SetClientSize(QSize Size)
{
    lpClient->resize(Size);
    Arrange();
}

void DialogFrame::SetMenuBar(QMenuBar *lpBar)
{
    delete lpMenuBar;
    lpMenuBar = lpBar;
    Arrange();
}

/* The menu bar goes on top and the window grows by its height, so the
   client area keeps its size. */
void DialogFrame::Arrange()
{
    int nBarHeight = 0;
    if (lpMenuBar) {
        nBarHeight = lpMenuBar->sizeHint().height();
        lpMenuBar->setGeometry(0, 0, lpClient->width(), nBarHeight);
        lpMenuBar->show();
    }
    lpClient->move(0, nBarHeight);
    QSize Size(lpClient->width(), lpClient->height() + nBarHeight);
    if (bFixedSize)
        setFixedSize(Size);
    else
        resize(Size);
}

namespace {

/* What the program last asked of a control's enabled state, for when the
   dialog takes input again. */
const char *const PROGRAM_ENABLED_PROPERTY = "win16.enabled";

/* A palette whose disabled colours are its active ones. Every colour of
   every group is set, so that a widget given it keeps this very palette
   (and its cache key) instead of a new copy resolved against its parent's. */
QPalette LooksEnabled(QPalette Palette)
{
    for (int nGroup = 0; nGroup < QPalette::NColorGroups; ++nGroup)
        for (int nRole = 0; nRole < QPalette::NColorRoles; ++nRole) {
            const auto Group = static_cast<QPalette::ColorGroup>(nGroup);
            const auto Role = static_cast<QPalette::ColorRole>(nRole);
            Palette.setBrush(Group, Role, Palette.brush(Group == QPalette::Disabled ? QPalette::Active : Group, Role));
        }
    return Palette;
}

} // namespace

void SetControlEnabled(QWidget *lpControl, bool bEnabled)
{
    lpControl->setProperty(PROGRAM_ENABLED_PROPERTY, bEnabled);
    auto *lpFrame = dynamic_cast<DialogFrame *>(lpControl->window());
    if (!lpFrame || !lpFrame->IsInputBlocked())
        lpControl->setEnabled(bEnabled);
}

/* The parts that take input are disabled one by one; labels and icons,
   which take none, keep their look without a palette's help. */
void DialogFrame::SetInputBlocked(bool bBlocked)
{
    if (bBlocked == bInputBlocked)
        return;
    bInputBlocked = bBlocked;
    if (bBlocked) {
        QList<QWidget *> Parts = lpClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (lpMenuBar)
            Parts.append(lpMenuBar);
        /* Let go of the focus first, or disabling the focused control would
           hand it to the next one, which would then report the focus. */
        lpSavedFocus = focusWidget();
        if (lpSavedFocus)
            lpSavedFocus->clearFocus();
        Blocked.clear();
        for (QWidget *lpPart : Parts)
            if (lpPart->isEnabled() && !qobject_cast<QLabel *>(lpPart)) {
                lpPart->setPalette(BlockedLook(lpPart->palette()));
                lpPart->setEnabled(false);
                Blocked.emplace_back(lpPart);
            }
        return;
    }
    for (const QPointer<QWidget> &lpPart : Blocked)
        if (lpPart) {
            lpPart->setPalette(QPalette());
            const QVariant Wanted = lpPart->property(PROGRAM_ENABLED_PROPERTY);
            lpPart->setEnabled(!Wanted.isValid() || Wanted.toBool());
        }
    Blocked.clear();
    if (lpSavedFocus && lpSavedFocus->isEnabled())
        lpSavedFocus->setFocus(Qt::OtherFocusReason);
}

/* The same looks-enabled palette for the same palette at every block: the
   style keeps what it draws in Qt's pixmap cache under the palette's key,
   so a new palette under every modal box would leave new pixmaps there
   each time (16 KB an About box, until the cache's 10 MB were full). */
const QPalette &DialogFrame::BlockedLook(const QPalette &Palette)
{
    auto [It, bNew] = BlockedLooks.try_emplace(Palette.cacheKey());
    if (bNew)
        It->second = LooksEnabled(Palette);
    return It->second;
}

void DialogFrame::closeEvent(QCloseEvent *lpEvent)
{
    /* The dialog decides; its procedure or the dialog manager destroys the
       window if it is to go. */
    lpEvent->ignore();
    OnCloseRequested(hDlg);
}

int MenuKeyboardStyle::styleHint(StyleHint Hint, const QStyleOption *lpOption, const QWidget *lpWidget,
                                 QStyleHintReturn *lpReturn) const
{
    if (Hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(Hint, lpOption, lpWidget, lpReturn);
}

void MenuKeyboardStyle::drawControl(ControlElement Element, const QStyleOption *lpOption, QPainter *lpPainter,
                                    const QWidget *lpWidget) const
{
    if (Element == CE_MenuBarItem && (lpOption->state & State_Selected)) {
        if (auto *lpItem = qstyleoption_cast<const QStyleOptionMenuItem *>(lpOption)) {
            QStyleOptionMenuItem Selected = *lpItem;
            Selected.state |= State_Sunken;
            QProxyStyle::drawControl(Element, &Selected, lpPainter, lpWidget);
            return;
        }
    }
    QProxyStyle::drawControl(Element, lpOption, lpPainter, lpWidget);
}

EditControl::EditControl(HWND hEdit, DWORD Style, QWidget *lpParent) : QLineEdit(lpParent), hEdit(hEdit)
{
    setFrame((Style & WS_BORDER) != 0);
    Qt::Alignment Horizontal = (Style & ES_CENTER) ? Qt::AlignHCenter : (Style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(Horizontal | Qt::AlignVCenter);
    setReadOnly((Style & ES_READONLY) != 0);
    bWidthLimited = !(Style & ES_AUTOHSCROLL);
    setValidator(new EditRuleValidator(this));
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) { Accepted = Text; });
}

/* The line edit validates the program's text too. Were an overlong one
   refused there, the field would count its text as invalid and no longer
   undo typing that makes it wider still. */
void EditControl::SetProgramText(const QString &Text)
{
    bSettingProgramText = true;
    setText(Text);
    bSettingProgramText = false;
    FitReadOnlyText();
    setCursorPosition(0);
}

/* A read-only field cannot be scrolled through from the keyboard, so a
   text wider than it, which only the program can put there, is drawn
   smaller until it fits, no smaller than half its size; its tooltip then
   shows it whole, and assistive tools read it whole anyway. A text that
   fits is drawn in the dialog's font. */
void EditControl::FitReadOnlyText()
{
    if (!isReadOnly())
        return;
    setFont(QFont());
    const QFont Normal = font();
    QFont Smaller = Normal;
    const qreal nNormalSize = Normal.pointSizeF() > 0 ? Normal.pointSizeF() : Normal.pixelSize();
    auto Resized = [&](qreal nSize) {
        if (Normal.pointSizeF() > 0)
            Smaller.setPointSizeF(nSize);
        else
            Smaller.setPixelSize(std::max(1, qRound(nSize)));
    };
    const bool bFits = fontMetrics().horizontalAdvance(text()) <= VisibleTextWidth();
    setToolTip(bFits ? QString() : text());
    if (bFits)
        return;
    for (qreal nSize = nNormalSize * 0.95; nSize >= nNormalSize * MIN_SHRUNK_TEXT; nSize -= nNormalSize * 0.05) {
        Resized(nSize);
        if (QFontMetrics(Smaller).horizontalAdvance(text()) <= VisibleTextWidth())
            break;
    }
    setFont(Smaller);
}

void EditControl::resizeEvent(QResizeEvent *lpEvent)
{
    QLineEdit::resizeEvent(lpEvent);
    FitReadOnlyText();
}

bool EditControl::IsInputBlocked() const
{
    auto *lpFrame = dynamic_cast<const DialogFrame *>(window());
    return !isEnabled() || (lpFrame && lpFrame->IsInputBlocked());
}

int EditControl::VisibleTextWidth() const
{
    /* The field's width less its frame, the line edit's own margins of two
       pixels a side and a pixel for the cursor. */
    int nFrame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    QMargins Margins = textMargins();
    return width() - 2 * nFrame - 2 * 2 - Margins.left() - Margins.right() - 1;
}

/* An open menu, or the menu bar walked from the keyboard, does not take
   the focus from a field, as a Windows menu does not. */
void EditControl::focusInEvent(QFocusEvent *lpEvent)
{
    QLineEdit::focusInEvent(lpEvent);
    if (!bFocusReported) {
        bFocusReported = true;
        OnEditFocus(hEdit, true);
    }
}

void EditControl::focusOutEvent(QFocusEvent *lpEvent)
{
    QLineEdit::focusOutEvent(lpEvent);
    bool bMenu = lpEvent->reason() == Qt::PopupFocusReason || lpEvent->reason() == Qt::MenuBarFocusReason || QApplication::activePopupWidget();
    if (bFocusReported && !bMenu) {
        bFocusReported = false;
        OnEditFocus(hEdit, false);
    }
}

EditRuleValidator::EditRuleValidator(EditControl *lpEdit) : QValidator(lpEdit), lpEdit(lpEdit) {}

namespace {

/* A character the field can draw: no control, format (zero-width, bidi
   marks), surrogate, unassigned or line-separating character. */
bool CanShow(char32_t Ch)
{
    switch (QChar::category(Ch)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

QString FromUcs4(const std::u32string &Text) { return QString::fromUcs4(Text.data(), static_cast<qsizetype>(Text.size())); }

/* Splits a change into the part of the old text kept before it, what it
   put in, and the part kept after it. The line edit hands over the whole
   new text with the cursor at the end of what was put in; the kept ends are
   what the two texts share on either side of that. */
struct Change {
    std::u32string_view Before, Typed, After;
};

Change ChangeBetween(const std::u32string &Old, const std::u32string &New, std::size_t nCursor)
{
    nCursor = std::min(nCursor, New.size());
    std::size_t nAfter = New.size() - nCursor;
    if (nAfter > Old.size() || New.compare(nCursor, nAfter, Old, Old.size() - nAfter) != 0)
        nAfter = 0;
    std::size_t nBefore = 0;
    while (nBefore < Old.size() - nAfter && nBefore < New.size() - nAfter && Old[nBefore] == New[nBefore])
        ++nBefore;
    const std::u32string_view OldView(Old), NewView(New);
    return {OldView.substr(0, nBefore), NewView.substr(nBefore, New.size() - nAfter - nBefore),
            OldView.substr(Old.size() - nAfter)};
}

} // namespace

QValidator::State EditRuleValidator::validate(QString &Input, int &nPos) const
{
    if (lpEdit->IsSettingProgramText())
        return Acceptable;
    if (lpEdit->isReadOnly() || lpEdit->IsInputBlocked())
        return Input == lpEdit->AcceptedText() ? Acceptable : Invalid;
    const std::u32string Old = lpEdit->AcceptedText().toStdU32String();
    const std::u32string New = Input.toStdU32String();
    const auto [Before, Typed, After] = ChangeBetween(Old, New, Input.left(nPos).toStdU32String().size());

    /* An overlong text the program wrote can still be corrected: a change
       that leaves it no wider is taken. */
    const QFontMetrics Metrics = lpEdit->fontMetrics();
    const int nOldWidth = Metrics.horizontalAdvance(lpEdit->AcceptedText());
    FieldMeasure Measure;
    Measure.CanShow = CanShow;
    Measure.Fits = [&](const std::u32string &Candidate) {
        if (!lpEdit->IsWidthLimited())
            return true;
        const int nWidth = Metrics.horizontalAdvance(FromUcs4(Candidate));
        return nWidth <= lpEdit->VisibleTextWidth() || nWidth <= nOldWidth;
    };
    const std::u32string Taken = InsertableText(Before, Typed, After, Measure);
    if (Taken.size() == Typed.size() && Taken == Typed)
        return Acceptable;
    if (Taken.empty() && Before.size() + After.size() == Old.size())
        return Invalid;
    Input = FromUcs4(std::u32string(Before) + Taken + std::u32string(After));
    nPos = static_cast<int>(FromUcs4(std::u32string(Before) + Taken).size());
    return Acceptable;
}

ScrollBarControl::ScrollBarControl(HWND hBar, bool bVertical, QWidget *lpParent)
    : QWidget(lpParent), hBar(hBar), bVertical(bVertical)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize ScrollBarControl::sizeHint() const
{
    int nExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return bVertical ? QSize(nExtent, 2 * nExtent) : QSize(2 * nExtent, nExtent);
}

int ScrollBarControl::Length() const { return bVertical ? height() : width(); }

int ScrollBarControl::Breadth() const { return bVertical ? width() : height(); }

QRect ScrollBarControl::Along(int nStart, int nSize) const
{
    return bVertical ? QRect(0, nStart, width(), nSize) : QRect(nStart, 0, nSize, height());
}

/* Arrows are square, or share the length when it is shorter than two;
   a thumb, as long as the bar is broad, needs room between them. */
bool ScrollBarControl::HasThumb() const { return Length() >= 3 * Breadth(); }

QRect ScrollBarControl::PartRect(Part P) const
{
    int nArrow = std::min(Breadth(), Length() / 2);
    int nTrackStart = nArrow, nTrackEnd = Length() - nArrow;
    int nThumb = Breadth();
    int nTravel = nTrackEnd - nTrackStart - nThumb;
    int nShown = Pressed == Part::Thumb ? nDragPosition : nPosition;
    int nThumbStart = nTrackStart + (nTravel > 0 ? nTravel * nShown / THUMB_RANGE : 0);
    switch (P) {
    case Part::LineUp:
        return Along(0, nArrow);
    case Part::LineDown:
        return Along(Length() - nArrow, nArrow);
    case Part::PageUp:
        return HasThumb() ? Along(nTrackStart, nThumbStart - nTrackStart) : QRect();
    case Part::PageDown:
        return HasThumb() ? Along(nThumbStart + nThumb, nTrackEnd - nThumbStart - nThumb) : QRect();
    case Part::Thumb:
        return HasThumb() ? Along(nThumbStart, nThumb) : QRect();
    case Part::None:
        break;
    }
    return QRect();
}

ScrollBarControl::Part ScrollBarControl::PartAt(QPoint Point) const
{
    for (Part P : {Part::LineUp, Part::LineDown, Part::Thumb, Part::PageUp, Part::PageDown})
        if (PartRect(P).contains(Point))
            return P;
    return Part::None;
}

void ScrollBarControl::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    QStyleOption Base;
    Base.initFrom(this);
    Painter.fillRect(rect(), QBrush(palette().color(QPalette::Mid), Qt::Dense4Pattern));
    Painter.fillRect(rect(), QBrush(palette().color(QPalette::Button), Qt::Dense6Pattern));

    auto DrawButton = [&](Part P, QStyle::PrimitiveElement Arrow) {
        QStyleOptionButton Button;
        Button.initFrom(this);
        Button.rect = PartRect(P);
        Button.state |= QStyle::State_Raised;
        if (Pressed == P && bPressedUnderMouse)
            Button.state = (Button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &Button, &Painter, this);
        if (Arrow != QStyle::PE_CustomBase) {
            QStyleOption Indicator = Button;
            int nInset = std::max(2, Button.rect.width() / 5);
            Indicator.rect = Button.rect.adjusted(nInset, nInset, -nInset, -nInset);
            style()->drawPrimitive(Arrow, &Indicator, &Painter, this);
        }
    };
    DrawButton(Part::LineUp, bVertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowLeft);
    DrawButton(Part::LineDown, bVertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight);
    if (HasThumb())
        DrawButton(Part::Thumb, QStyle::PE_CustomBase);
    if (Pressed == Part::PageUp || Pressed == Part::PageDown)
        Painter.fillRect(PartRect(Pressed), palette().color(QPalette::Dark));
}

int ScrollBarControl::ThumbPositionAt(QPoint Point) const
{
    int nArrow = std::min(Breadth(), Length() / 2);
    int nTravel = Length() - 2 * nArrow - Breadth();
    if (nTravel <= 0)
        return 0;
    int nAt = (bVertical ? Point.y() : Point.x()) - nDragOffset - nArrow;
    return std::clamp(nAt * THUMB_RANGE / nTravel, 0, THUMB_RANGE);
}

void ScrollBarControl::mousePressEvent(QMouseEvent *lpEvent)
{
    if (lpEvent->button() != Qt::LeftButton || Pressed != Part::None)
        return;
    Pressed = PartAt(lpEvent->position().toPoint());
    bPressedUnderMouse = true;
    if (Pressed == Part::None)
        return;
    lpHeld = this;
    update();
    if (Pressed == Part::Thumb) {
        QRect Thumb = PartRect(Part::Thumb);
        nDragOffset = bVertical ? lpEvent->position().toPoint().y() - Thumb.top() : lpEvent->position().toPoint().x() - Thumb.left();
        nDragPosition = nPosition;
    }
    OnScrollPressed(hBar, Pressed, nPosition);
}

void ScrollBarControl::mouseMoveEvent(QMouseEvent *lpEvent)
{
    if (Pressed == Part::Thumb) {
        int nAt = ThumbPositionAt(lpEvent->position().toPoint());
        if (nAt != nDragPosition) {
            nDragPosition = nAt;
            update();
            OnThumbMoved(hBar, nDragPosition);
        }
        return;
    }
    bool bUnder = Pressed != Part::None && PartAt(lpEvent->position().toPoint()) == Pressed;
    if (bUnder != bPressedUnderMouse) {
        bPressedUnderMouse = bUnder;
        update();
        OnScrollPointerOver(hBar, bUnder);
    }
}

void ScrollBarControl::mouseReleaseEvent(QMouseEvent *lpEvent)
{
    if (lpEvent->button() != Qt::LeftButton || Pressed == Part::None)
        return;
    EndHold();
    OnScrollReleased(hBar);
}

void ScrollBarControl::Step(bool bUp) { OnScrollStep(hBar, bUp); }

/* The part stops being pressed, whatever the reason. */
void ScrollBarControl::EndHold()
{
    Pressed = Part::None;
    if (lpHeld == this)
        lpHeld = nullptr;
    update();
}

/* A hold that ends without the bar's own release (the release went to a
   menu, the dialog stopped taking input, the bar went away). */
void ScrollBarControl::CancelHold()
{
    if (Pressed == Part::None)
        return;
    EndHold();
    OnScrollHoldLost();
}

void ScrollBarControl::hideEvent(QHideEvent *lpEvent)
{
    QWidget::hideEvent(lpEvent);
    CancelHold();
}

void ScrollBarControl::changeEvent(QEvent *lpEvent)
{
    QWidget::changeEvent(lpEvent);
    if (lpEvent->type() == QEvent::EnabledChange && !isEnabled())
        CancelHold();
}

void ScrollBarControl::NoticeHoldEnd(QObject *lpWatched, QEvent *lpEvent)
{
    if (!lpHeld)
        return;
    switch (lpEvent->type()) {
    case QEvent::MouseButtonRelease:
        /* The button came up somewhere else: a menu or another window took
           the mouse while it was down. */
        if (lpWatched != lpHeld.data() && static_cast<QMouseEvent *>(lpEvent)->button() == Qt::LeftButton)
            lpHeld->CancelHold();
        break;
    case QEvent::Show:
        if (lpWatched->isWidgetType() && static_cast<QWidget *>(lpWatched)->windowType() == Qt::Popup)
            lpHeld->CancelHold();
        break;
    case QEvent::ApplicationDeactivate:
        lpHeld->CancelHold();
        break;
    default:
        break;
    }
}

QPointer<ScrollBarControl> ScrollBarControl::lpHeld;

} // namespace win16
