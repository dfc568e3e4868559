// qt_edit.cpp: edit fields under the layer's edit rules: typing, pasting and the program's own text, a read-only line drawn smaller to fit, and the focus reported.
#include "qt_edit.h"

#include "backend.h"
#include "edit_rules.h"
#include "qt_dialog_frame.h"
#include "utf8.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace win16 {

namespace {

/* The smallest a read-only field draws a text that does not fit, as a
   share of the dialog font's size. */
constexpr qreal MIN_SHRUNK_TEXT = 0.5;

} // namespace

EditControl::EditControl(HWND hEdit, DWORD Style, QWidget *lpParent) : QLineEdit(lpParent), hEdit(hEdit)
{
    setFrame((Style & WS_BORDER) != 0);
    Qt::Alignment Horizontal = (Style & ES_CENTER) ? Qt::AlignHCenter : (Style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(Horizontal | Qt::AlignVCenter);
    setReadOnly((Style & ES_READONLY) != 0);
    bWidthLimited = !(Style & ES_AUTOHSCROLL);
    setValidator(new EditRuleValidator(this));
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) {
        Accepted = Text;
        ShowCutText();
    });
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
    ShowCutText();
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
    const bool bFits = FitsWhole();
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

bool EditControl::FitsWhole() const { return fontMetrics().horizontalAdvance(text()) <= VisibleTextWidth(); }

/* The mouse finds a text cut by the field's edge whole in the tooltip, as
   it finds a read-only line drawn smaller. */
void EditControl::ShowCutText()
{
    if (!isReadOnly())
        setToolTip(FitsWhole() ? QString() : text());
}

/* Without the focus, a cut text is drawn as the line edit would draw its
   start, with an ellipsis where the field ends; with the focus, the line
   edit draws it scrolled to the cursor. */
void EditControl::paintEvent(QPaintEvent *lpEvent)
{
    if (hasFocus() || FitsWhole()) {
        QLineEdit::paintEvent(lpEvent);
        return;
    }
    QPainter Painter(this);
    QStyleOptionFrame Panel;
    initStyleOption(&Panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Panel, &Painter, this);
    /* The line edit's own text line: its contents less the text margins,
       two pixels a side, as high as the font and centred. */
    const QRect Contents = style()->subElementRect(QStyle::SE_LineEditContents, &Panel, this).marginsRemoved(textMargins());
    const QFontMetrics Metrics = fontMetrics();
    const QRect Line(Contents.x() + 2, Contents.y() + (Contents.height() - Metrics.height() + 1) / 2, Contents.width() - 4,
                     Metrics.height());
    const QPalette::ColorGroup Group = !isEnabled() ? QPalette::Disabled : isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    Painter.setPen(palette().color(Group, QPalette::Text));
    Painter.drawText(Line, static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop),
                     Metrics.elidedText(text(), Qt::ElideRight, Line.width()));
}

void EditControl::resizeEvent(QResizeEvent *lpEvent)
{
    QLineEdit::resizeEvent(lpEvent);
    FitReadOnlyText();
    ShowCutText();
}

bool EditControl::IsInputBlocked() const
{
    auto *lpFrame = dynamic_cast<const DialogFrame *>(window());
    return !isEnabled() || (lpFrame && lpFrame->IsInputBlocked());
}

bool EditControl::WriteAsTyped(int nStart, int nEnd, const QString &Text)
{
    if (isReadOnly() || IsInputBlocked())
        return false;
    const QString Before = text();
    const int nLength = static_cast<int>(Before.size());
    nStart = std::clamp(nStart, 0, nLength);
    nEnd = std::clamp(nEnd, nStart, nLength);
    if (nEnd > nStart)
        setSelection(nStart, nEnd - nStart);
    else
        setCursorPosition(nStart);
    if (!Text.isEmpty())
        insert(Text);
    else if (nEnd > nStart)
        del();
    /* Taken, in part or whole, when the text changed; a write that asked
       for the text as it was is taken too. */
    return text() != Before || Before.left(nStart) + Text + Before.mid(nEnd) == Before;
}

/* Measured from the cursor, which the line edit places: the character's
   distance from it along the text. */
QRect EditControl::CharacterRect(int nOffset) const
{
    const QString Text = text();
    nOffset = std::clamp(nOffset, 0, static_cast<int>(Text.size()));
    const QFontMetrics Metrics = fontMetrics();
    const QRect Cursor = cursorRect();
    const int x = Cursor.center().x() + Metrics.horizontalAdvance(Text.left(nOffset)) -
                  Metrics.horizontalAdvance(Text.left(cursorPosition()));
    const int nWidth = nOffset < Text.size() ? Metrics.horizontalAdvance(Text.at(nOffset)) : 0;
    return QRect(mapToGlobal(QPoint(x, Cursor.top())), QSize(nWidth, Cursor.height()));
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

/* A text's code points, a lone surrogate kept as itself for the edit
   rules to refuse (Qt's own conversion would turn it into U+FFFD, which a
   field takes). */
std::u32string CodePointsOf(const QString &Text)
{
    return DecodeUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(Text.utf16()), static_cast<size_t>(Text.size())));
}

QString FromUcs4(std::u32string_view Text) { return QString::fromUcs4(Text.data(), static_cast<qsizetype>(Text.size())); }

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
    const std::u32string Old = CodePointsOf(lpEdit->AcceptedText());
    const std::u32string New = CodePointsOf(Input);
    const auto [Before, Typed, After] = ChangeBetween(Old, New, CodePointsOf(Input.left(nPos)).size());

    const QFontMetrics Metrics = lpEdit->fontMetrics();
    FieldMeasure Measure;
    Measure.Width = [&Metrics](std::u32string_view Text) { return Metrics.horizontalAdvance(FromUcs4(Text)); };
    Measure.nLimit = lpEdit->IsWidthLimited() ? lpEdit->VisibleTextWidth() : -1;
    const std::u32string Taken = InsertableText(Old, Before.size(), Old.size() - After.size(), Typed, Measure);
    if (Taken.size() == Typed.size() && Taken == Typed)
        return Acceptable;
    if (Taken.empty() && Before.size() + After.size() == Old.size())
        return Invalid;
    Input = FromUcs4(std::u32string(Before) + Taken + std::u32string(After));
    nPos = static_cast<int>(FromUcs4(std::u32string(Before) + Taken).size());
    return Acceptable;
}

} // namespace win16
