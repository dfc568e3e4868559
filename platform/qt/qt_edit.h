// qt_edit.h: the Qt widget behind an edit field, and the validator that puts every change of its text through the layer's edit rules.
#ifndef WIN16_QT_EDIT_H
#define WIN16_QT_EDIT_H

#include "win16.h"

#include <QLineEdit>
#include <QValidator>

namespace win16 {

/* An edit field. Whatever is typed, pasted, dropped or set by an assistive
   tool goes through the layer's edit rules: one line, only characters the
   field can show, and, without automatic horizontal scrolling, no more
   than the visible width. A text set by the program stays whole; wider
   than the field, it shows cut with an ellipsis at its end until the field
   has the focus, when the view scrolls with the cursor through all of it. */
class EditControl : public QLineEdit {
public:
    EditControl(HWND hEdit, DWORD Style, QWidget *lpParent);

    /* The program's own text, shown from its start. */
    void SetProgramText(const QString &Text);
    /* The width the text may take before the field is full. */
    int VisibleTextWidth() const;
    /* The text as it was before the change being validated. */
    const QString &AcceptedText() const { return Accepted; }
    /* The program's own text is being set: it is taken whole, whatever its width. */
    bool IsSettingProgramText() const { return bSettingProgramText; }
    /* Without ES_AUTOHSCROLL the text may not outgrow the visible width. */
    bool IsWidthLimited() const { return bWidthLimited; }
    /* Its dialog takes no input (a modal dialog is up): nothing may change it. */
    bool IsInputBlocked() const;
    /* The whole text fits in the visible width. */
    bool FitsWhole() const;
    /* What an assistive tool writes in place of the text from nStart to
       nEnd (both kept to the text) goes in as typing would: through the
       edit rules, and not at all while the field is read-only or takes no
       input. False when it is refused, or the rules take none of it. */
    bool WriteAsTyped(int nStart, int nEnd, const QString &Text);
    /* Where the character at nOffset is drawn, on the screen. */
    QRect CharacterRect(int nOffset) const;

protected:
    void focusInEvent(QFocusEvent *lpEvent) override;
    void focusOutEvent(QFocusEvent *lpEvent) override;
    void resizeEvent(QResizeEvent *lpEvent) override;
    void paintEvent(QPaintEvent *lpEvent) override;

private:
    void FitReadOnlyText();
    void ShowCutText();

    HWND hEdit;
    QString Accepted;
    bool bFocusReported = false;
    bool bSettingProgramText = false;
    bool bWidthLimited = false;
};

/* Puts every change of a field's text through the layer's edit rules: it
   takes what the rules take of it, or refuses it when they take nothing. */
class EditRuleValidator : public QValidator {
public:
    explicit EditRuleValidator(EditControl *lpEdit);
    State validate(QString &Input, int &nPos) const override;

private:
    EditControl *lpEdit;
};

} // namespace win16

#endif
