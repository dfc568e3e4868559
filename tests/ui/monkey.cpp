// monkey.cpp: the monkey's inputs, what it reads off the running program, and the checks after each input.
#include "monkey.h"

#include "ansi.h"
#include "backend.h"
#include "calculator.h"
#include "layer.h"
#include "program_driver.h"
#include "qt_dialog_frame.h"
#include "qt_edit.h"
#include "qt_scroll_bar.h"
#include "qt_driver.h"
#include "velmora_ids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <iomanip>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

namespace {

/* ---------------------------------------------------------------- keys */

struct KeyStroke {
    const char *lpName = "";
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    // When this is set, Play sends the character itself rather than the key code, so "e" and "E",
    // which share Qt::Key_E, arrive as different text. Zero marks a key that types nothing, such
    // as Home or Ctrl+A, and TextAfterKey reads it the same way.
    char Ascii = 0; /* sent as this character, which a field would take */
};

// A weight is a share of the sum of the table, which is 143: Tab with 10 comes about once in 14
// keys, F10 with 1 once in 143. ChooseKey adds the weights up itself, so a new entry needs no
// other change, but it shifts what each seed plays.
struct WeightedKey {
    KeyStroke Stroke;
    int nWeight;
};

constexpr Qt::KeyboardModifiers ALT = Qt::AltModifier, CTRL = Qt::ControlModifier, SHIFT = Qt::ShiftModifier;

/* Digits, points, signs and exponents come often, so that the fields
   hold numbers of every size; the rest come now and then. */
const WeightedKey KEYS[] = {
    {{"0", Qt::Key_0, {}, '0'}, 5},          {{"1", Qt::Key_1, {}, '1'}, 6},          {{"2", Qt::Key_2, {}, '2'}, 5},
    {{"3", Qt::Key_3, {}, '3'}, 4},          {{"4", Qt::Key_4, {}, '4'}, 4},          {{"5", Qt::Key_5, {}, '5'}, 4},
    {{"6", Qt::Key_6, {}, '6'}, 3},          {{"7", Qt::Key_7, {}, '7'}, 3},          {{"8", Qt::Key_8, {}, '8'}, 3},
    {{"9", Qt::Key_9, {}, '9'}, 5},          {{".", Qt::Key_Period, {}, '.'}, 7},     {{"-", Qt::Key_Minus, {}, '-'}, 4},
    {{"+", Qt::Key_Plus, {}, '+'}, 2},       {{"e", Qt::Key_E, {}, 'e'}, 5},          {{"E", Qt::Key_E, {}, 'E'}, 2},
    {{"a", Qt::Key_A, {}, 'a'}, 1},          {{"f", Qt::Key_F, {}, 'f'}, 1},          {{"i", Qt::Key_I, {}, 'i'}, 1},
    {{"n", Qt::Key_N, {}, 'n'}, 1},          {{"x", Qt::Key_X, {}, 'x'}, 1},          {{"W", Qt::Key_W, {}, 'W'}, 1},
    {{",", Qt::Key_Comma, {}, ','}, 1},      {{";", Qt::Key_Semicolon, {}, ';'}, 1},  {{"/", Qt::Key_Slash, {}, '/'}, 1},
    {{"=", Qt::Key_Equal, {}, '='}, 1},      {{"Space", Qt::Key_Space, {}, ' '}, 4},  {{"Backspace", Qt::Key_Backspace}, 8},
    {{"Delete", Qt::Key_Delete}, 4},         {{"Home", Qt::Key_Home}, 3},             {{"End", Qt::Key_End}, 3},
    {{"Left", Qt::Key_Left}, 3},             {{"Right", Qt::Key_Right}, 3},           {{"Up", Qt::Key_Up}, 2},
    {{"Down", Qt::Key_Down}, 2},             {{"Tab", Qt::Key_Tab}, 10},              {{"Shift+Tab", Qt::Key_Backtab, SHIFT}, 5},
    {{"Enter", Qt::Key_Return}, 6},          {{"keypad Enter", Qt::Key_Enter}, 1},    {{"Escape", Qt::Key_Escape}, 3},
    {{"F10", Qt::Key_F10}, 1},               {{"Alt+F", Qt::Key_F, ALT}, 1},          {{"Alt+H", Qt::Key_H, ALT}, 2},
    {{"Alt+E", Qt::Key_E, ALT}, 1},          {{"Alt+X", Qt::Key_X, ALT}, 1},          {{"Alt+C", Qt::Key_C, ALT}, 1},
    {{"Ctrl+A", Qt::Key_A, CTRL}, 2},        {{"Ctrl+C", Qt::Key_C, CTRL}, 1},        {{"Ctrl+V", Qt::Key_V, CTRL}, 2},
    {{"Ctrl+X", Qt::Key_X, CTRL}, 1},        {{"Ctrl+Z", Qt::Key_Z, CTRL}, 1},
};

bool HasModifier(const KeyStroke &K, Qt::KeyboardModifier M) { return (K.Modifiers & M) != 0; }

// Shift still counts as plain. IsTab depends on that, because Shift+Tab is sent as Key_Backtab
// with the Shift modifier.
bool IsPlain(const KeyStroke &K) { return !HasModifier(K, Qt::AltModifier) && !HasModifier(K, Qt::ControlModifier); }

bool IsEnter(const KeyStroke &K) { return IsPlain(K) && (K.Key == Qt::Key_Return || K.Key == Qt::Key_Enter); }

/* Enter, or Space: what pushes a focused button. */
bool Pushes(const KeyStroke &K) { return IsEnter(K) || (IsPlain(K) && K.Key == Qt::Key_Space); }

/* A letter, alone or with Alt, which chooses the menu item it begins. */
bool ChoosesByLetter(const KeyStroke &K, Qt::Key Letter) { return !HasModifier(K, Qt::ControlModifier) && K.Key == Letter; }

bool IsTab(const KeyStroke &K) { return IsPlain(K) && (K.Key == Qt::Key_Tab || K.Key == Qt::Key_Backtab); }

/* -------------------------------------------------------------- places */

/* What a widget is to the monkey: where a key goes, or what it clicks. */
enum class Place {
    // PlaceOf does not return Label, Icon, MainBackground or AboutText. They only name what a
    // click was aimed at; when such a widget is looked up, PlaceOf answers MainFrame or
    // AboutFrame.
    None, FwdField, RevField, Calculate, Close, Result, Label, Icon, MainBackground, MainFrame,
    MenuBar, FileMenu, HelpMenu, AboutOk, AboutText, AboutFrame, Elsewhere
};

const char *NameOf(Place P)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a Place is added. The names go into the input history and into the failure messages.
    switch (P) {
    case Place::None: return "nothing";
    case Place::FwdField: return "the forward field";
    case Place::RevField: return "the reverse field";
    case Place::Calculate: return "Calculate";
    case Place::Close: return "Close";
    case Place::Result: return "the result line";
    case Place::Label: return "a label";
    case Place::Icon: return "the icon";
    case Place::MainBackground: return "the main dialog's background";
    case Place::MainFrame: return "the main dialog";
    case Place::MenuBar: return "the menu bar";
    case Place::FileMenu: return "the File menu";
    case Place::HelpMenu: return "the Help menu";
    case Place::AboutOk: return "the About box's OK";
    case Place::AboutText: return "the About box's text";
    case Place::AboutFrame: return "the About box";
    case Place::Elsewhere: return "a window of no dialog";
    }
    return "?";
}

bool IsMainPlace(Place P)
{
    // MenuBar belongs here because the modal About box blocks it like the rest of the main dialog.
    // EffectOfKey takes it out again where it predicts Tab and the menu keys.
    switch (P) {
    case Place::FwdField:
    case Place::RevField:
    case Place::Calculate:
    case Place::Close:
    case Place::Result:
    case Place::Label:
    case Place::Icon:
    case Place::MainBackground:
    case Place::MainFrame:
    case Place::MenuBar:
        return true;
    default:
        return false;
    }
}

bool IsField(Place P) { return P == Place::FwdField || P == Place::RevField; }

// Whatever is not the forward field maps to the reverse one, so a caller must have tested IsField
// first, as EffectOfKey does before it calls FieldWidget.
int ItemOf(Place P) { return P == Place::FwdField ? IDC_FWDPWR : IDC_REVPWR; }

/* The main dialog's tab stops, in template order. */
const Place TAB_STOPS[] = {Place::FwdField, Place::RevField, Place::Calculate, Place::Close};

win16::DialogFrame *MainFrame() { return QtDriver().Backend().FrameOf(MainDialog()); }

QLineEdit *FieldWidget(Place P) { return static_cast<QLineEdit *>(ItemWidget(ItemOf(P))); }

QWidget *WidgetAt(Place P)
{
    // Covers just the places that are one dialog item. PlaceOf runs through the same five in the
    // other direction, and ExpectFocus relies on the four tab stops being among them.
    switch (P) {
    case Place::FwdField: return ItemWidget(IDC_FWDPWR);
    case Place::RevField: return ItemWidget(IDC_REVPWR);
    case Place::Calculate: return ItemWidget(IDC_CALCULATE);
    case Place::Close: return ItemWidget(IDC_CLOSE);
    case Place::Result: return ItemWidget(IDC_RESULT);
    default: return nullptr;
    }
}

QPushButton *AboutOkButton()
{
    QWidget *lpAbout = AboutBox();
    return lpAbout ? lpAbout->findChild<QPushButton *>() : nullptr;
}

/* A menu text as shown, without the mark of its choosing letter. */
QString Shown(const QString &Text) { return QString(Text).remove(QLatin1Char('&')); }

Place MenuPlace(const QMenu *lpMenu)
{
    if (Shown(lpMenu->title()) == "File")
        return Place::FileMenu;
    return Shown(lpMenu->title()) == "Help" ? Place::HelpMenu : Place::Elsewhere;
}

Place PlaceOf(QWidget *lpWidget)
{
    // Null has to be answered first: AboutOkButton returns null when no box is open, and a null
    // widget would then pass for the OK button.
    if (!lpWidget)
        return Place::None;
    if (auto *lpMenu = qobject_cast<QMenu *>(lpWidget))
        return MenuPlace(lpMenu);
    // The order goes from the particular to the general. The OK button lies inside the About box,
    // and the controls and the menu bar lie inside the main dialog, so the ancestor tests would
    // claim them if they came earlier.
    if (lpWidget == AboutOkButton())
        return Place::AboutOk;
    QWidget *lpAbout = AboutBox();
    if (lpAbout && (lpWidget == lpAbout || lpAbout->isAncestorOf(lpWidget)))
        return Place::AboutFrame;
    for (Place P : {Place::FwdField, Place::RevField, Place::Calculate, Place::Close, Place::Result})
        if (WidgetAt(P) == lpWidget)
            return P;
    win16::DialogFrame *lpMain = MainFrame();
    if (lpMain && lpWidget == lpMain->MenuBar())
        return Place::MenuBar;
    if (lpMain && (lpWidget == lpMain || lpMain->isAncestorOf(lpWidget)))
        return Place::MainFrame;
    return Place::Elsewhere;
}

/* A title of the main dialog's menu bar. */
QAction *MenuTitle(const QString &Popup)
{
    win16::DialogFrame *lpMain = MainFrame();
    if (!lpMain || !lpMain->MenuBar())
        return nullptr;
    // A title without a menu is passed over, which lets MenuItem use menu() of the result without
    // a test of its own.
    for (QAction *lpTitle : lpMain->MenuBar()->actions())
        if (Shown(lpTitle->text()) == Popup && lpTitle->menu())
            return lpTitle;
    return nullptr;
}

QAction *MenuItem(const QString &Popup, const QString &Item)
{
    QAction *lpTitle = MenuTitle(Popup);
    // A missing title is replaced by an empty list, so the loop does not run and the result is
    // null, just as for a missing item.
    for (QAction *lpItem : lpTitle ? lpTitle->menu()->actions() : QList<QAction *>())
        if (Shown(lpItem->text()) == Item)
            return lpItem;
    return nullptr;
}

/* ------------------------------------------------------------- numbers */

std::string FieldForm(double Level)
{
    // Comparing with this text cannot show a rounding error in LevelToText itself. ExpectFieldForm
    // therefore also reads the text back and compares the number with RoundedToHundredths, which
    // works with the standard streams alone.
    char szText[64];
    LevelToText(szText, sizeof szText, Level);
    return szText;
}

double ReadLevelText(const std::string &Text) { return TextToLevel(Text.c_str()); }

// Compares bits, not values: a NaN that stayed as it was counts as unchanged, where == would call
// it a change, and 0 and -0 count as different, where == would not notice.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

/* printf's %.2f of the C library, whatever the desktop's language. */
std::string Fixed2(double Value)
{
    std::ostringstream Out;
    Out.imbue(std::locale::classic());
    Out << std::fixed << std::setprecision(2) << Value;
    return Out.str();
}

// One digit, two decimals and a signed exponent of at least two digits: 12345.678 gives
// "1.23e+04". ExponentOfRatio reads this form back.
std::string Exponent2(double Value)
{
    std::ostringstream Out;
    Out.imbue(std::locale::classic());
    Out << std::scientific << std::setprecision(2) << Value;
    return Out.str();
}

/* The level rounded to hundredths, as its field text must read back;
   from 1e15 on, where a double holds no hundredths, the level itself. */
double RoundedToHundredths(double Level)
{
    std::string Text = Fixed2(Level);
    // Counts the digits before the point, without the sign: "-12.50" has its point at 3, so 2
    // digits. 1e15 has 16 and is returned as it is. An infinity prints without a point; find then
    // gives npos, a huge count, and the level comes back unrounded too.
    size_t nIntegerDigits = Text.find('.') - (Text[0] == '-' ? 1 : 0);
    if (nIntegerDigits > 15)
        return Level;
    std::istringstream In(Text);
    In.imbue(std::locale::classic());
    double Rounded = 0;
    In >> Rounded;
    return Rounded;
}

// The messages are compared whole with the result line, in ExpectedResult and in ExpectResultForm,
// so a change of wording in the program has to be repeated here.
const char *const MSG_NOT_POSITIVE = "Power levels must be numbers > 0";
const char *const MSG_SAME = "Power levels cannot be the same";
const char *const MSG_REVERSE_ABOVE = "Reverse power must be < forward";
// A line of exactly 79 characters still carries the ratio with two decimals; from 80 on the
// exponent form takes its place. The fixed words take 20 characters, which leaves 59 for the two
// levels and the ratio.
constexpr size_t RESULT_MAX = 79;

std::string RatioText(double Ratio)
{
    // Right-aligned in at least four characters, as %4.2f does it: 1.5 gives "1.50", which needs
    // no padding. The size is tested before the subtraction because the unsigned difference would
    // wrap for a longer text.
    std::string Text = Fixed2(Ratio);
    return std::string(Text.size() < 4 ? 4 - Text.size() : 0, ' ') + Text;
}

/* What Calculate must write into the result line for these levels. */
std::string ExpectedResult(double Forward, double Reverse, double Ratio)
{
    // Written as !(x > 0) so that a NaN is refused as well, since each comparison with NaN is
    // false. This test must come before the one for equality: two zeros are reported as not
    // positive, not as the same.
    if (!(Forward > 0) || !(Reverse > 0))
        return MSG_NOT_POSITIVE;
    if (Forward == Reverse)
        return MSG_SAME;
    if (Reverse > Forward)
        return MSG_REVERSE_ABOVE;
    std::string Head = "Fwd: " + FieldForm(Forward) + " Rev: " + FieldForm(Reverse) + " SWR is: ";
    std::string Line = Head + RatioText(Ratio);
    return Line.size() <= RESULT_MAX ? Line : Head + Exponent2(Ratio);
}

double RatioOf(double Forward, double Reverse)
{
    // Needs 0 < Reverse < Forward; equal levels would divide by zero. For 100 and 4, Rho is the
    // root of 0.04, so 0.2, and the ratio is 1.2 / 0.8 = 1.5.
    double Rho = std::sqrt(Reverse / Forward);
    return (1 + Rho) / (1 - Rho);
}

std::string Quoted(const std::string &Text) { return "\"" + Text + "\""; }

// Seventeen significant digits tell any two different doubles apart, so a message about a tiny
// difference does not show the same number twice.
std::string Number(double Value)
{
    std::ostringstream Out;
    Out.imbue(std::locale::classic());
    Out << std::setprecision(17) << Value;
    return Out.str();
}

/* -------------------------------------------------------------- screen */

/* What the monkey sees of the program at one moment. */
struct Screen {
    std::string Fwd, Rev, Result; /* what the widgets show (UTF-8) */
    // The levels the program holds, as opposed to the texts in its fields. Typing changes a text
    // and leaves its level alone until Calculate or an arrow takes the text over, so the two are
    // recorded and checked separately.
    double Forward = 0, Reverse = 0, Vswr = 0;
    bool bAbout = false;
    // Guarded, because the input may destroy the widget, for instance when the About box closes.
    // Check and MenuTookTheKeyboard look at the Before screen after the input, and then find null
    // instead of a dangling pointer.
    QPointer<QWidget> Target; /* where a key goes now */
    Place TargetPlace = Place::None;
    QString PopupItem; /* the highlighted item of an open menu */
    /* The target field's cursor and selection, and the clipboard. */
    int nCursor = 0, nSelectionStart = -1;
    // The selection is nSelectionStart together with the length of Selected; an empty Selected
    // means there is none. These values belong to the target field alone, so an edit can be
    // predicted for that field and not for the other one.
    QString Selected, Clipboard;

    const std::string &Text(Place Field) const { return Field == Place::FwdField ? Fwd : Rev; }
    double Level(Place Field) const { return Field == Place::FwdField ? Forward : Reverse; }
};

std::string ShownText(int nItem)
{
    // A missing item, or one that is no line edit, reads as empty. The result line goes through
    // here as well, so it has to be a QLineEdit like the two fields.
    auto *lpEdit = qobject_cast<QLineEdit *>(ItemWidget(nItem));
    return lpEdit ? lpEdit->text().toStdString() : std::string();
}

// Called once just before an input is played and once after it has settled; the checks compare
// these two screens. It only reads, so looking twice in one Tick does no harm.
Screen Look()
{
    Screen S;
    S.Fwd = ShownText(IDC_FWDPWR);
    S.Rev = ShownText(IDC_REVPWR);
    S.Result = ShownText(IDC_RESULT);
    S.Forward = Forward;
    S.Reverse = Reverse;
    S.Vswr = VSWR;
    S.bAbout = AboutBox() != nullptr;
    S.Target = FocusTarget();
    S.TargetPlace = PlaceOf(S.Target);
    // With no item highlighted PopupItem stays empty, and EffectOfKey then expects Enter to open
    // nothing.
    if (auto *lpMenu = qobject_cast<QMenu *>(S.Target.data()); lpMenu && lpMenu->activeAction())
        S.PopupItem = Shown(lpMenu->activeAction()->text());
    if (auto *lpEdit = qobject_cast<QLineEdit *>(S.Target.data())) {
        S.nCursor = lpEdit->cursorPosition();
        S.nSelectionStart = lpEdit->selectionStart();
        S.Selected = lpEdit->selectedText();
    }
    S.Clipboard = QGuiApplication::clipboard()->text();
    return S;
}

/* ------------------------------------------------------------- editing */

/* A text may stand in a field when it fits the width the field shows, or
   is no wider than the field's text was (an overlong text the program
   wrote may still be corrected). */
bool Fits(const QString &Candidate, const QString &Old, QLineEdit *lpEdit)
{
    auto *lpControl = static_cast<win16::EditControl *>(lpEdit);
    const int nWidth = lpEdit->fontMetrics().horizontalAdvance(Candidate);
    return nWidth <= lpControl->VisibleTextWidth() || nWidth <= lpEdit->fontMetrics().horizontalAdvance(Old);
}

/* Text put in at the cursor, or in place of the selection: its characters
   one by one, as long as the field can take them. */
QString Inserted(const Screen &S, const QString &Old, const QString &Text, QLineEdit *lpEdit)
{
    // For "12.5" with "2." selected, nAt is 1, Before is "1" and After is "5", so typing 7 gives
    // "175". Without a selection Before and After meet at the cursor.
    bool bSelection = !S.Selected.isEmpty();
    int nAt = bSelection ? S.nSelectionStart : S.nCursor;
    QString Before = Old.left(nAt), After = Old.mid(nAt + (bSelection ? S.Selected.size() : 0));
    QString Taken;
    // The whole resulting text is measured for each character. The first one that does not fit
    // ends the insertion, so a later, narrower character of a pasted text is not tried.
    for (QChar Ch : Text) {
        if (!Fits(Before + Taken + Ch + After, Old, lpEdit))
            break;
        Taken += Ch;
    }
    // With a selection the selected text goes even if no new character was taken. Ctrl+V with an
    // empty clipboard relies on this to delete the selection.
    return Taken.isEmpty() && !bSelection ? Old : Before + Taken + After;
}

QString WithoutSelection(const Screen &S, const QString &Old)
{
    // Needs a selection, because nSelectionStart is -1 without one; the callers test bSelection
    // first. "12.5" with "2." selected becomes "1" + "5", so "15".
    return Old.left(S.nSelectionStart) + Old.mid(S.nSelectionStart + S.Selected.size());
}

/* What a key leaves in the field it went to; nothing when no one can say
   (undo goes back through the field's own history). */
std::optional<QString> TextAfterKey(const KeyStroke &K, const Screen &S, QLineEdit *lpEdit)
{
    QString Old = QString::fromStdString(S.Text(S.TargetPlace));
    bool bSelection = !S.Selected.isEmpty();
    // Alt is tested first because a letter with Alt goes to the menus and types nothing.
    if (HasModifier(K, Qt::AltModifier))
        return Old;
    if (HasModifier(K, Qt::ControlModifier)) {
        switch (K.Key) {
        case Qt::Key_X: return bSelection ? WithoutSelection(S, Old) : Old;
        case Qt::Key_V: return S.Clipboard.isEmpty() && !bSelection ? Old : Inserted(S, Old, S.Clipboard, lpEdit);
        // With no prediction ExpectEdited skips the comparison of the text, but it still demands
        // that the level, the other field and the result line stay as they were.
        case Qt::Key_Z: return std::nullopt;
        default: return Old;
        }
    }
    if (K.Ascii)
        return Inserted(S, Old, QString(QChar(K.Ascii)), lpEdit);
    if (K.Key == Qt::Key_Backspace) {
        // A selection is deleted as a whole and the cursor does not matter. Otherwise "125" with
        // the cursor at 2 loses the character before it and becomes "15"; at 0 nothing happens.
        if (bSelection)
            return WithoutSelection(S, Old);
        return S.nCursor > 0 ? Old.left(S.nCursor - 1) + Old.mid(S.nCursor) : Old;
    }
    if (K.Key == Qt::Key_Delete) {
        if (bSelection)
            return WithoutSelection(S, Old);
        // Takes the character after the cursor: "125" with the cursor at 2 becomes "12", and at
        // the end of the text nothing happens.
        return S.nCursor < Old.size() ? Old.left(S.nCursor) + Old.mid(S.nCursor + 1) : Old;
    }
    return Old;
}

/* -------------------------------------------------------------- inputs */

enum class Act { Key, Click, ClickArrow, HoldArrow, MenuAbout, ClickMenuTitle, ClickMenuItem, ClickOutsideMenu, CloseAbout, CloseMain };

struct Input {
    Act What = Act::Key;
    KeyStroke Stroke;
    Place At = Place::None; /* where the key went, or what was clicked */
    QPointer<QWidget> lpWidget;
    // In the coordinates of lpWidget. It may lie outside that widget, as it does for
    // ClickOutsideMenu.
    QPoint Point;
    int nBar = 0;
    bool bUp = true;
    // First the time the monkey means to hold the arrow, then, once Tick has released it, the time
    // it was really held. EffectOf works out the limit of steps from the second value.
    int nHoldMs = 0;
    QString Menu; /* a menu's title, for ClickMenuTitle */

    // Note calls this after the input was played, so it reads only plain values and not lpWidget,
    // which may be gone by then. A held arrow is described with the planned time, since it has not
    // been released yet.
    std::string Describe() const
    {
        std::ostringstream Out;
        switch (What) {
        case Act::Key: Out << "key " << Stroke.lpName << " to " << NameOf(At); break;
        case Act::Click: Out << "click on " << NameOf(At); break;
        case Act::ClickArrow: Out << "click on the " << (nBar == IDC_FWDSPIN ? "forward" : "reverse") << (bUp ? " up" : " down") << " arrow"; break;
        case Act::HoldArrow:
            Out << "hold the " << (nBar == IDC_FWDSPIN ? "forward" : "reverse") << (bUp ? " up" : " down") << " arrow for " << nHoldMs << " ms";
            break;
        case Act::MenuAbout: Out << "menu command Help > About"; break;
        case Act::ClickMenuTitle: Out << "click on the menu title " << Menu.toStdString(); break;
        case Act::ClickMenuItem: Out << "click on About in " << NameOf(At); break;
        case Act::ClickOutsideMenu: Out << "click outside " << NameOf(At); break;
        case Act::CloseAbout: Out << "window manager closes the About box"; break;
        case Act::CloseMain: Out << "window manager closes the main dialog"; break;
        }
        return Out.str();
    }
};

// Aims at the middle of the widget, which must not be null. ChooseMainClick moves the point for
// the background, whose middle may be covered by controls.
Input ClickOn(Place P, QWidget *lpWidget)
{
    Input In;
    In.What = Act::Click;
    In.At = P;
    In.lpWidget = lpWidget;
    In.Point = lpWidget->rect().center();
    return In;
}

KeyStroke StrokeFor(char c)
{
    // The first entry with the character wins. PlanNumber asks for digits, a point, signs, "e" and
    // "E", which are all in KEYS; another character could give a stroke with Key_unknown.
    for (const WeightedKey &K : KEYS)
        if (K.Stroke.Ascii == c)
            return K.Stroke;
    return {};
}

/* What an input must do, worked out from the screen before it. */
struct Effect {
    // The defaults describe an input that does nothing. ExpectEffect then demands that both
    // fields, both levels, the result line, the ratio and the About box stay as they were.
    bool bCalculate = false;
    Place Stepped = Place::None; /* the field a spin arrow steps */
    bool bUp = true;
    // A limit, not a forecast. A click allows 1, a hold 2 + ms / 45: 400 ms allows 10, although a
    // step at the press, one at 350 ms and one at 400 ms make only 3. ExpectStepped finds out how
    // many were taken.
    int nMaxSteps = 0;
    Place Edited = Place::None; /* the field a key went to */
    std::optional<QString> EditedText;
    enum class About { Stays, Opens, Closes } AboutChange = About::Stays;
    // None leaves the focus unchecked.
    Place FocusAfter = Place::None; /* after Tab or Shift+Tab */
    // Without a value the menus are not checked, while an empty string demands that no menu is
    // open. The two must not be confused.
    std::optional<QString> MenuAfter; /* the menu open afterwards ("" for none) */
    bool bMenuBarSelected = false;    /* the bar has the keyboard, File highlighted */
};

Place NextStop(Place From, bool bBackward)
{
    const Place *lpEnd = std::end(TAB_STOPS);
    const Place *lpAt = std::find(std::begin(TAB_STOPS), lpEnd, From);
    size_t nCount = std::size(TAB_STOPS);
    // From a place that is no tab stop, such as the result line, Tab enters at the first stop and
    // Shift+Tab at the last.
    if (lpAt == lpEnd)
        return bBackward ? TAB_STOPS[nCount - 1] : TAB_STOPS[0];
    size_t nAt = static_cast<size_t>(lpAt - TAB_STOPS);
    // Going back adds 3 instead of subtracting 1, which keeps the unsigned index from wrapping
    // below zero: from the forward field (0 + 3) % 4 gives Close, and forward from Close (3 + 1) %
    // 4 gives the forward field.
    return TAB_STOPS[(nAt + (bBackward ? nCount - 1 : 1)) % nCount];
}

bool IsF10(const KeyStroke &K) { return K.Key == Qt::Key_F10 && K.Modifiers == Qt::NoModifier; }

/* The menu a key opens from the main dialog, if any. F10 opens none: it
   selects the menu bar with File highlighted. */
std::optional<QString> MenuOpenedBy(const KeyStroke &K)
{
    // An empty name and not nullopt, so that ExpectMenu makes sure F10 has left no menu open.
    if (IsF10(K))
        return QString();
    if (K.Modifiers == Qt::AltModifier && K.Key == Qt::Key_F)
        return QString("File");
    if (K.Modifiers == Qt::AltModifier && K.Key == Qt::Key_H)
        return QString("Help");
    return std::nullopt;
}

Effect EffectOfKey(const Screen &S, const KeyStroke &K)
{
    Effect E;
    Place P = S.TargetPlace;
    /* Under the modal About box the main dialog takes no keys. */
    if (S.bAbout && IsMainPlace(P))
        return E;
    if (P == Place::Calculate && Pushes(K))
        E.bCalculate = true;
    // In the About box only a push of the focused OK is expected to close it. Other keys there,
    // Escape among them, leave AboutChange at Stays, and ExpectAbout then demands that the box is
    // still open.
    if (P == Place::AboutOk && Pushes(K))
        E.AboutChange = Effect::About::Closes;
    /* In a menu Enter chooses the highlighted item, and an item's letter
       chooses it, as in Windows. */
    if (P == Place::HelpMenu && ((S.PopupItem == "About" && IsEnter(K)) || ChoosesByLetter(K, Qt::Key_A)))
        E.AboutChange = Effect::About::Opens;
    // This runs after the key has been played, so the old text, cursor and selection must come
    // from S. The live widget serves only for its font and visible width.
    if (IsField(P)) {
        E.Edited = P;
        E.EditedText = TextAfterKey(K, S, FieldWidget(P));
    }
    // Once the menu bar has the keyboard, keys steer the menus and no longer the dialog, so no
    // focus or opened menu is predicted from there.
    bool bFromMain = IsMainPlace(P) && P != Place::MenuBar;
    if (IsTab(K) && bFromMain)
        E.FocusAfter = NextStop(P, K.Key == Qt::Key_Backtab);
    // OK is taken as the one tab stop of the About box, so both directions must end on it.
    if (IsTab(K) && (P == Place::AboutOk || P == Place::AboutFrame))
        E.FocusAfter = Place::AboutOk;
    if (bFromMain) {
        E.MenuAfter = MenuOpenedBy(K);
        E.bMenuBarSelected = IsF10(K);
    }
    return E;
}

// Called from Check, once the input has been played and has settled. It must therefore take the
// program's state from S, the screen before the input, and not ask the program again.
Effect EffectOf(const Screen &S, const Input &In)
{
    Effect E;
    switch (In.What) {
    case Act::Key:
        return EffectOfKey(S, In.Stroke);
    case Act::Click:
        if (In.At == Place::Calculate && !S.bAbout)
            E.bCalculate = true;
        if (In.At == Place::AboutOk)
            E.AboutChange = Effect::About::Closes;
        break;
    case Act::ClickArrow:
    case Act::HoldArrow:
        if (!S.bAbout) {
            E.Stepped = In.nBar == IDC_FWDSPIN ? Place::FwdField : Place::RevField;
            E.bUp = In.bUp;
            /* A held arrow repeats after 350 ms, then every 50 ms. */
            E.nMaxSteps = In.What == Act::ClickArrow ? 1 : 2 + In.nHoldMs / 45;
        }
        break;
    case Act::MenuAbout:
    case Act::ClickMenuItem:
        E.AboutChange = Effect::About::Opens;
        break;
    case Act::ClickMenuTitle:
        // Under the modal About box the click must have no effect, so no menu may be open
        // afterwards.
        E.MenuAfter = S.bAbout ? QString() : In.Menu;
        break;
    case Act::ClickOutsideMenu:
        E.MenuAfter = QString();
        break;
    case Act::CloseAbout:
        E.AboutChange = Effect::About::Closes;
        break;
    // Nothing to predict: Play sets bClosed with this input, and the next Tick returns before it
    // reaches Check.
    case Act::CloseMain:
        break;
    }
    return E;
}

/* -------------------------------------------------------------- checks */

/* The problems one input showed, each a sentence. */
class Findings {
public:
    // Problems are collected rather than stopping at the first, so one failure reports everything
    // the input upset. The message is built before the call whether or not the check holds, so
    // whatever it reads must be valid in both cases.
    void Expect(bool bHolds, const std::string &Problem)
    {
        if (!bHolds)
            List.push_back(Problem);
    }
    bool Any() const { return !List.empty(); }
    std::string Text() const
    {
        std::string All;
        for (const std::string &Problem : List)
            All += "  - " + Problem + "\n";
        return All;
    }

private:
    std::vector<std::string> List;
};

/* The field holds the field form of the level, and reads back as the
   level rounded to hundredths. */
void ExpectFieldForm(const char *lpField, const std::string &Text, double Level, Findings &F)
{
    F.Expect(Text == FieldForm(Level), std::string(lpField) + " shows " + Quoted(Text) + ", not the field form " +
                                           Quoted(FieldForm(Level)) + " of its level " + Number(Level));
    double Back = ReadLevelText(Text), Rounded = RoundedToHundredths(Level);
    // Compared with == and not with Same, because the sign of a zero does not matter here: -0.001
    // rounds to "-0.00", which reads as -0.
    F.Expect(Back == Rounded, std::string(lpField) + " reads back as " + Number(Back) + ", not as its level rounded to hundredths " +
                                  Number(Rounded));
}

// A text is in field form when reading it and writing the number again gives the same characters.
bool IsFieldFormText(const std::string &Text) { return FieldForm(ReadLevelText(Text)) == Text; }

bool IsDigits(const std::string &Text, size_t nFrom, size_t nCount)
{
    // The range is tested first, so the loop cannot run past the end. An empty range inside the
    // text counts as digits; IsFixedRatio rules it out by asking for nPoint > nStart.
    if (nFrom + nCount > Text.size())
        return false;
    for (size_t i = nFrom; i < nFrom + nCount; ++i)
        if (Text[i] < '0' || Text[i] > '9')
            return false;
    return true;
}

/* " 1.50", "123.45": digits, a point and two decimals, after any spaces. */
bool IsFixedRatio(const std::string &Ratio)
{
    size_t nStart = Ratio.find_first_not_of(' ');
    size_t nPoint = Ratio.find('.');
    // In " 1.50" the digits start at 1 and the point is at 2, and the size 5 is 2 + 3. "1.80e+16"
    // fails on the size, 8 instead of 1 + 3, and is left to ExponentOfRatio.
    return nStart != std::string::npos && nPoint != std::string::npos && nPoint > nStart && IsDigits(Ratio, nStart, nPoint - nStart) &&
           Ratio.size() == nPoint + 3 && IsDigits(Ratio, nPoint + 1, 2);
}

/* "1.80e+16": the exponent, or -1 for any other text. */
int ExponentOfRatio(const std::string &Ratio)
{
    // Two or three exponent digits make 8 or 9 characters, so stoi gets a small number. A negative
    // exponent is not accepted, since a ratio for 0 < Reverse < Forward is not below 1.
    bool bForm = Ratio.size() >= 8 && Ratio.size() <= 9 && Ratio[0] >= '1' && Ratio[0] <= '9' && Ratio[1] == '.' &&
                 IsDigits(Ratio, 2, 2) && Ratio.compare(4, 2, "e+") == 0 && IsDigits(Ratio, 6, Ratio.size() - 6);
    return bForm ? std::stoi(Ratio.substr(6)) : -1;
}

/* The result line is empty, a message, or a whole result in its form. */
void ExpectResultForm(const std::string &Line, Findings &F)
{
    // Looks at the form alone, after every checked input, so a garbled line shows up even when no
    // calculation was due. Whether the numbers are right is for ExpectCalculated to say.
    if (Line.empty() || Line == MSG_NOT_POSITIVE || Line == MSG_SAME || Line == MSG_REVERSE_ABOVE)
        return;
    const std::string FWD = "Fwd: ", REV = " Rev: ", SWR = " SWR is: ";
    size_t nRev = Line.find(REV), nSwr = Line.find(SWR);
    if (Line.compare(0, FWD.size(), FWD) != 0 || nRev == std::string::npos || nSwr == std::string::npos || nSwr < nRev) {
        F.Expect(false, "the result line " + Quoted(Line) + " is none of its forms");
        return;
    }
    // The levels are what stands between the marks. In "Fwd: 100 Rev: 4 SWR is: 1.50" these are
    // found at 8 and 15, which gives "100", "4" and "1.50".
    std::string FwdText = Line.substr(FWD.size(), nRev - FWD.size());
    std::string RevText = Line.substr(nRev + REV.size(), nSwr - nRev - REV.size());
    std::string Ratio = Line.substr(nSwr + SWR.size());
    F.Expect(Line.size() <= RESULT_MAX, "the result line " + Quoted(Line) + " is longer than 79 characters");
    F.Expect(IsFieldFormText(FwdText) && IsFieldFormText(RevText), "the result line " + Quoted(Line) + " has a level not in field form");
    if (IsFixedRatio(Ratio))
        return;
    int nExponent = ExponentOfRatio(Ratio);
    F.Expect(nExponent >= 0, "the ratio in " + Quoted(Line) + " has neither two decimals nor their exponent form");
    /* The two decimals would take the exponent's digits and three more. */
    if (nExponent >= 0)
        F.Expect(Line.size() - Ratio.size() + static_cast<size_t>(nExponent) + 1 + 3 > RESULT_MAX,
                 "the ratio in " + Quoted(Line) + " is in exponent form though its two decimals fit");
}

// Reads the item through the call a program of this kind uses, not through the widget, so that
// ExpectInvariants can compare the two. The text comes as ANSI and is converted because Screen
// holds UTF-8.
std::string ReadByProgram(int nItem)
{
    char szText[512];
    GetDlgItemText(MainDialog(), nItem, szText, sizeof szText);
    return win16::AnsiToUtf8(szText);
}

bool IsOurWindow(QWidget *lpWindow)
{
    return lpWindow == MainFrame() || lpWindow == AboutBox() || qobject_cast<QMenu *>(lpWindow) != nullptr;
}

/* What the program holds in the layer's handle table and instances at the start. */
struct Holdings {
    // The baseline, taken once by TakeStock before the first input. Later counts are compared with
    // it and not with the previous input, so a slow leak cannot pass unnoticed one handle at a
    // time.
    int nLiveInstances = 0, nInstanceFaults = 0;
    size_t nHandles = 0;
};

/* What must hold after every input, whatever it was. */
void ExpectInvariants(const Screen &A, const Holdings &Start, Findings &F)
{
    const std::pair<int, const std::string *> Items[] = {{IDC_FWDPWR, &A.Fwd}, {IDC_REVPWR, &A.Rev}, {IDC_RESULT, &A.Result}};
    for (const auto &[nItem, lpShown] : Items) {
        std::string Read = ReadByProgram(nItem);
        F.Expect(Read == *lpShown, "item " + std::to_string(nItem) + " reads " + Quoted(Read) + " but shows " + Quoted(*lpShown));
    }
    ExpectResultForm(A.Result, F);
    F.Expect(IsWindowEnabled(MainDialog()) == !A.bAbout, A.bAbout ? "the main dialog takes input under the About box"
                                                                   : "the main dialog is disabled with no About box open");
    // An open About box accounts for exactly one procedure instance more than at the start; once
    // it is closed the count must be back at the baseline.
    int nLive = Win16LiveProcInstances(), nWanted = Start.nLiveInstances + (A.bAbout ? 1 : 0);
    F.Expect(nLive == nWanted, std::to_string(nLive) + " procedure instances are alive, not " + std::to_string(nWanted));
    F.Expect(Win16ProcInstanceFaults() == Start.nInstanceFaults, "a procedure instance was misused");
    /* Every About box gives back the handles of its window and controls. */
    size_t nHandles = win16::Handles().All().size();
    F.Expect(A.bAbout || nHandles == Start.nHandles,
             std::to_string(nHandles) + " handles are taken with the About box closed, not " + std::to_string(Start.nHandles));
    F.Expect(QApplication::activeWindow() && QGuiApplication::focusWindow(), "no window of the program has the keyboard");
    // Hidden windows are skipped, since Qt keeps closed menus as invisible top-level widgets. What
    // is visible must be the main dialog, the About box or a menu.
    for (QWidget *lpWindow : QApplication::topLevelWidgets())
        F.Expect(!lpWindow->isVisible() || IsOurWindow(lpWindow),
                 "an unexpected window is open: " + lpWindow->windowTitle().toStdString() + " (" + lpWindow->metaObject()->className() + ")");
}

void ExpectCalculated(const Screen &B, const Screen &A, Findings &F)
{
    // The texts before the input decide what must happen, since Calculate reads the fields. The
    // levels must be bit for bit what these texts read as, and the fields must then show them in
    // field form.
    double Fwd = ReadLevelText(B.Fwd), Rev = ReadLevelText(B.Rev);
    F.Expect(Same(A.Forward, Fwd), "Calculate took the forward level " + Number(A.Forward) + ", but its field showed " + Quoted(B.Fwd));
    F.Expect(Same(A.Reverse, Rev), "Calculate took the reverse level " + Number(A.Reverse) + ", but its field showed " + Quoted(B.Rev));
    ExpectFieldForm("the forward field", A.Fwd, Fwd, F);
    ExpectFieldForm("the reverse field", A.Rev, Rev, F);
    bool bRatio = Fwd > 0 && Rev > 0 && Rev < Fwd;
    if (bRatio) {
        double Wanted = RatioOf(Fwd, Rev);
        // The tolerance is relative, 1.5e-12 for a ratio of 1.5, so large ratios are not held to
        // an absolute error. A NaN in the program's ratio fails, because the comparison is then
        // false.
        F.Expect(std::fabs(A.Vswr - Wanted) <= 1e-12 * Wanted, "the ratio is " + Number(A.Vswr) + ", not " + Number(Wanted));
    } else
        F.Expect(Same(A.Vswr, B.Vswr), "a refused calculation changed the ratio");
    // Uses the program's own ratio, already compared with RatioOf above, so that a difference in
    // the last bit cannot round to another hundredth and fail the text as well.
    std::string Wanted = ExpectedResult(Fwd, Rev, A.Vswr);
    F.Expect(A.Result == Wanted, "the result line is " + Quoted(A.Result) + ", not " + Quoted(Wanted));
}

void ExpectUnchanged(Place Field, const Screen &B, const Screen &A, Findings &F)
{
    F.Expect(A.Text(Field) == B.Text(Field), std::string(NameOf(Field)) + " changed from " + Quoted(B.Text(Field)) + " to " +
                                                 Quoted(A.Text(Field)));
    F.Expect(Same(A.Level(Field), B.Level(Field)), std::string("the level of ") + NameOf(Field) + " changed from " +
                                                       Number(B.Level(Field)) + " to " + Number(A.Level(Field)));
}

void ExpectResultUnchanged(const Screen &B, const Screen &A, Findings &F)
{
    F.Expect(A.Result == B.Result, "the result line changed from " + Quoted(B.Result) + " to " + Quoted(A.Result));
    F.Expect(Same(A.Vswr, B.Vswr), "the ratio changed from " + Number(B.Vswr) + " to " + Number(A.Vswr));
}

/* One to nMaxSteps steps of the arrow, each from the text the last one
   wrote; returns how many it took, 0 when none fits. */
int ExpectStepped(const Effect &E, const Screen &B, const Screen &A, Findings &F)
{
    // Starts from the text and not from the stored level, since the user may have typed over it.
    // Each further step reads back the text of the last one, so the rounding to the field form is
    // repeated as well.
    std::string Text = B.Text(E.Stepped);
    int nTaken = 0;
    // Ends at the first number of steps that explains both the text and the level. At the lower
    // end, where further steps change nothing, the count is therefore the smallest possible.
    for (int nStep = 1; nStep <= E.nMaxSteps && !nTaken; ++nStep) {
        double Level = ReadLevelText(Text) + (E.bUp ? 1.0 : -1.0);
        // Stepping down stops at zero: from 0.4 the sum is -0.6 and the level becomes 0. Stepping
        // up has no such limit, so -3 goes to -2.
        if (!E.bUp && Level < 0)
            Level = 0;
        Text = FieldForm(Level);
        if (A.Text(E.Stepped) == Text && Same(A.Level(E.Stepped), Level))
            nTaken = nStep;
    }
    F.Expect(nTaken > 0, std::string(NameOf(E.Stepped)) + " went from " + Quoted(B.Text(E.Stepped)) + " to " + Quoted(A.Text(E.Stepped)) +
                             " (level " + Number(A.Level(E.Stepped)) + "), which is not " + (E.nMaxSteps == 1 ? "one step " : "some steps ") +
                             (E.bUp ? "up" : "down"));
    ExpectFieldForm(NameOf(E.Stepped), A.Text(E.Stepped), A.Level(E.Stepped), F);
    ExpectUnchanged(E.Stepped == Place::FwdField ? Place::RevField : Place::FwdField, B, A, F);
    ExpectResultUnchanged(B, A, F);
    return nTaken;
}

void ExpectEdited(const Effect &E, const Screen &B, const Screen &A, Findings &F)
{
    // Also serves inputs that are no typing at all, such as menus and clicks on labels. Edited is
    // None then, and both fields must be unchanged.
    for (Place Field : {Place::FwdField, Place::RevField}) {
        if (Field != E.Edited) {
            ExpectUnchanged(Field, B, A, F);
            continue;
        }
        F.Expect(Same(A.Level(Field), B.Level(Field)), std::string("typing changed the level of ") + NameOf(Field));
        if (E.EditedText)
            F.Expect(A.Text(Field) == E.EditedText->toStdString(), std::string(NameOf(Field)) + " went from " + Quoted(B.Text(Field)) +
                                                                       " to " + Quoted(A.Text(Field)) + ", not to " +
                                                                       Quoted(E.EditedText->toStdString()));
    }
    ExpectResultUnchanged(B, A, F);
}

void ExpectAbout(const Effect &E, const Screen &B, const Screen &A, Findings &F)
{
    switch (E.AboutChange) {
    case Effect::About::Stays:
        F.Expect(A.bAbout == B.bAbout, A.bAbout ? "the About box opened without Help > About" : "the About box closed");
        break;
    case Effect::About::Opens:
        F.Expect(A.bAbout, "Help > About did not open the About box");
        break;
    case Effect::About::Closes:
        F.Expect(!A.bAbout, "the About box is still open");
        break;
    }
}

void ExpectFocus(const Effect &E, Findings &F)
{
    // WidgetAt knows only items of the main dialog, so the OK button has to be looked up
    // separately.
    QWidget *lpWanted = E.FocusAfter == Place::AboutOk ? AboutOkButton() : WidgetAt(E.FocusAfter);
    QWidget *lpFocus = QApplication::focusWidget();
    F.Expect(lpFocus == lpWanted, std::string("the focus is on ") + NameOf(PlaceOf(lpFocus)) + ", not on " + NameOf(E.FocusAfter));
    // A field reached by Tab has its whole text selected, so that typing replaces it. An empty
    // field passes, as both strings are empty.
    if (IsField(E.FocusAfter) && lpFocus == lpWanted) {
        auto *lpEdit = static_cast<QLineEdit *>(lpFocus);
        F.Expect(lpEdit->selectedText() == lpEdit->text(), std::string(NameOf(E.FocusAfter)) + " was reached by Tab without its text selected");
    }
}

void ExpectMenu(const QString &Wanted, Findings &F)
{
    auto *lpMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // No open popup gives an empty title, which equals the empty name that stands for "no menu".
    QString Open = lpMenu ? Shown(lpMenu->title()) : QString();
    F.Expect(Open == Wanted, "the open menu is " + Quoted(Open.toStdString()) + ", not " + Quoted(Wanted.toStdString()));
}

void ExpectMenuBarSelected(Findings &F)
{
    QMenuBar *lpBar = MainFrame() ? MainFrame()->MenuBar() : nullptr;
    bool bSelected = lpBar && QApplication::focusWidget() == lpBar && lpBar->activeAction() == MenuTitle("File");
    F.Expect(bSelected, "F10 did not give the menu bar the keyboard with File highlighted");
}

/* Returns the steps a spin arrow took. */
int ExpectEffect(const Effect &E, const Screen &B, const Screen &A, Findings &F)
{
    // Exactly one of the three branches judges the fields, levels and result line, because their
    // demands exclude each other: a calculation rewrites both fields, a step only one. The About
    // box, focus and menu are judged on top of that.
    int nSteps = 0;
    if (E.bCalculate)
        ExpectCalculated(B, A, F);
    else if (E.Stepped != Place::None)
        nSteps = ExpectStepped(E, B, A, F);
    else
        ExpectEdited(E, B, A, F);
    ExpectAbout(E, B, A, F);
    if (E.FocusAfter != Place::None)
        ExpectFocus(E, F);
    if (E.MenuAfter)
        ExpectMenu(*E.MenuAfter, F);
    if (E.bMenuBarSelected)
        ExpectMenuBarSelected(F);
    return nSteps;
}

} // namespace

/* -------------------------------------------------------------- the run */

std::string MonkeyTally::Summary() const
{
    std::ostringstream Out;
    Out << nInputs << " inputs: " << nCalculations << " calculations (" << nRatios << " with a ratio), " << nExponentLevels
        << " writes with a level in exponent form, " << nSteps << " arrow clicks, " << nHolds << " held arrows (" << nRepeats << " repeats), "
        << nTypedChanges << " fields changed by keys, " << nMenusOpened << " menus opened, About box opened " << nAboutOpened
        << " and closed " << nAboutClosed << " times";
    return Out.str();
}

// Holds what has to survive between two calls of Tick. An input is played in one call and checked
// in a later one, and the program's event loop runs in between.
struct Monkey::Run {
    std::uint32_t Seed;
    int nInputs;
    Holdings Start;
    bool bStarted = false;
    // The monkey's choices draw on this one generator, so a seed repeats its inputs as long as the
    // program shows the same screens. Adding, removing or reordering draws changes what each seed
    // plays.
    std::mt19937 Random;
    MonkeyTally Tally;
    // bPending means an input was played and not yet checked. bFailed turns the rest of the run
    // into Ending, without further checks, and bClosed ends the ticking.
    bool bFailed = false, bClosed = false, bPending = false;
    Screen Before;
    Input Last;
    std::deque<std::string> History;
    /* A number being typed into a field, key by key. */
    std::deque<KeyStroke> Planned;
    bool bGaveBackKeyboard = false;
    int nQuietTurns = 0;
    int nEndingInputs = 0;
    /* A held arrow: released once the time is up, on the layer's clock. */
    bool bHolding = false;
    std::int64_t nHeldSinceMs = 0;

    Run(std::uint32_t Seed, int nInputs) : Seed(Seed), nInputs(nInputs), Random(Seed) {}

    double Chance() { return std::uniform_real_distribution<double>(0, 1)(Random); }
    // Gives 0 to n - 1, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

    bool Tick();
    void TakeStock();
    bool Settled();
    bool MenuTookTheKeyboard();
    void Check();
    Input Choose(const Screen &S);
    Input ChooseKey(const Screen &S);
    Input PlannedKey(const Screen &S);
    void PlanNumber();
    Input ChooseMainClick();
    Input ChooseArrow(bool bHold);
    Input ChooseMenuTitle();
    Input Ending(const Screen &S);
    void Play(Input &In, const Screen &S);
    void Note(const Input &In);
    std::string Where() const;
};

// Does at most one step and returns, so that the program can react: true asks for another call,
// false says the main dialog has been told to close. The order matters: wait for quiet, release a
// held arrow, give the keyboard back, check the last input, then choose and play the next.
bool Monkey::Run::Tick()
{
    if (bClosed)
        return false;
    if (!Settled())
        return true;
    if (bHolding) {
        const auto nHeldMs = static_cast<int>(win16::ClockMs() - nHeldSinceMs);
        if (nHeldMs < Last.nHoldMs)
            return true;
        // The loop may have come back late and the arrow may have repeated meanwhile. Storing the
        // real time raises the limit of steps accordingly.
        Last.nHoldMs = nHeldMs;
        QTest::mouseRelease(Last.lpWidget, Qt::LeftButton, Qt::NoModifier, Last.Point);
        bHolding = false;
        // The release causes events of its own, so the loop must fall quiet again before the next
        // Tick checks the hold.
        nQuietTurns = 0;
        return true;
    }
    if (bPending && MenuTookTheKeyboard())
        return true;
    // After a failure the ending inputs are played without checks, so one fault is reported once
    // and not again for each input that follows.
    if (bPending && !bFailed)
        Check();
    bPending = false;
    if (!bStarted)
        TakeStock();
    Screen S = Look();
    Input Next = bFailed || Tally.nInputs >= nInputs ? Ending(S) : Choose(S);
    // Both are stored before Play, because a later Tick judges the input by them: Before is the
    // screen the effect is worked out from, and Last carries the widget and point needed to
    // release a held arrow.
    Before = S;
    Last = Next;
    bGaveBackKeyboard = false;
    nQuietTurns = 0;
    Play(Last, S);
    Note(Last);
    bPending = true;
    return true;
}

/* What the program holds with its main dialog up, the loop running and
   nothing else open. */
void Monkey::Run::TakeStock()
{
    bStarted = true;
    Start.nLiveInstances = Win16LiveProcInstances();
    Start.nInstanceFaults = Win16ProcInstanceFaults();
    Start.nHandles = win16::Handles().All().size();
}

/* The loop has taken all that the last input caused: the program's queue
   has stayed empty for a few turns of Qt's event loop, each of which
   delivers what the window system queued (activation comes that way). */
bool Monkey::Run::Settled()
{
    constexpr int QUIET_TURNS = 3;
    MSG Msg;
    // PM_NOREMOVE leaves the message for the program's own loop. One waiting message starts the
    // count again, so after a reset the third empty look in a row is the first to return true.
    if (PeekMessage(&Msg, 0, 0, 0, PM_NOREMOVE))
        nQuietTurns = 0;
    else if (nQuietTurns < QUIET_TURNS)
        ++nQuietTurns;
    return nQuietTurns == QUIET_TURNS;
}

/* The offscreen platform activates a menu's window as the menu opens, and
   no window once it closes; on a desktop the dialog keeps the keyboard
   while its menu is open. The monkey gives it back, as a window manager
   would, once per input, and lets the loop take the activation. */
bool Monkey::Run::MenuTookTheKeyboard()
{
    bool bMenuClosed = qobject_cast<QMenu *>(Before.Target.data()) && !QApplication::activePopupWidget();
    // The keyboard is given back once per input. If that does not help, the second call returns
    // false and ExpectInvariants reports that no window has the keyboard, instead of the run
    // waiting for ever.
    if (!bMenuClosed || QGuiApplication::focusWindow() || bGaveBackKeyboard)
        return false;
    bGaveBackKeyboard = true;
    nQuietTurns = 0;
    MainFrame()->activateWindow();
    return true;
}

void Monkey::Run::Check()
{
    Screen After = Look();
    Effect E = EffectOf(Before, Last);
    Findings F;
    ExpectInvariants(After, Start, F);
    int nSteps = ExpectEffect(E, Before, After, F);
    // A failed input returns before the tally is updated, so the tally's counts of effects cover
    // only inputs that passed; nInputs alone includes it, as Note has counted it already.
    if (F.Any()) {
        bFailed = true;
        ADD_FAILURE() << Where() << "it showed:\n" << F.Text() << "before: forward " << Quoted(Before.Fwd) << ", reverse "
                      << Quoted(Before.Rev) << ", result " << Quoted(Before.Result) << "\nafter:  forward " << Quoted(After.Fwd)
                      << ", reverse " << Quoted(After.Rev) << ", result " << Quoted(After.Result);
        return;
    }
    // The conditions are added as 0 or 1. A refused calculation counts here but not among the
    // ratios, because its line does not begin with "Fwd:".
    Tally.nCalculations += E.bCalculate;
    Tally.nRatios += E.bCalculate && After.Result.starts_with("Fwd:");
    bool bWrote = E.bCalculate || E.Stepped != Place::None;
    Tally.nExponentLevels += bWrote && (After.Fwd.find('e') != std::string::npos || After.Rev.find('e') != std::string::npos);
    Tally.nSteps += Last.What == Act::ClickArrow && E.Stepped != Place::None;
    Tally.nHolds += Last.What == Act::HoldArrow && E.Stepped != Place::None;
    // The first step of a hold is the press itself, so 3 steps are 2 repeats; max keeps a hold
    // without a step from counting as -1.
    Tally.nRepeats += Last.What == Act::HoldArrow ? std::max(nSteps - 1, 0) : 0;
    Tally.nTypedChanges += E.Edited != Place::None && After.Text(E.Edited) != Before.Text(E.Edited);
    Tally.nMenusOpened += !qobject_cast<QMenu *>(Before.Target.data()) && qobject_cast<QMenu *>(QApplication::activePopupWidget());
    Tally.nAboutOpened += !Before.bAbout && After.bAbout;
    Tally.nAboutClosed += Before.bAbout && !After.bAbout;
}

std::string Monkey::Run::Where() const
{
    // Check runs before the next input is noted, so nInputs is still the number of the input that
    // failed, and the same count is enough to replay it.
    std::ostringstream Out;
    /* The inputs do not depend on how many are asked for, so the first N
       of a run replay it up to input N; monkey_test names its runs seedS. */
    Out << "monkey seed " << Seed << ", input " << Tally.nInputs << " of " << nInputs << "\nreplay: VELMORA_MONKEY_INPUTS="
        << std::max(Tally.nInputs, 1) << " monkey_test --gtest_filter='*/seed" << Seed << "'\nlast inputs:\n";
    for (const std::string &Line : History)
        Out << "  " << Line << "\n";
    return Out.str();
}

void Monkey::Run::Note(const Input &In)
{
    ++Tally.nInputs;
    History.push_back("#" + std::to_string(Tally.nInputs) + " " + In.Describe());
    if (History.size() > 12)
        History.pop_front();
}

Input Monkey::Run::ChooseKey(const Screen &S)
{
    static const int nTotal = [] {
        int n = 0;
        for (const WeightedKey &K : KEYS)
            n += K.nWeight;
        return n;
    }();
    Input In;
    In.What = Act::Key;
    In.At = S.TargetPlace;
    In.lpWidget = S.Target;
    /* Enter or Space on Close would end the program, and so would Enter
       or E in the File menu (its one item is Exit); no Space there either,
       in case a style lets it choose. Another key instead. */
    bool bEnds = S.TargetPlace == Place::Close || S.TargetPlace == Place::FileMenu;
    bool bInFileMenu = S.TargetPlace == Place::FileMenu;
    do {
        // Walks the table and takes each weight off the pick: 7 is not below the 5 of "0", leaves
        // 2, and 2 is below the 6 of "1", so "1" is chosen.
        int nPick = Below(nTotal);
        for (const WeightedKey &K : KEYS) {
            if (nPick < K.nWeight) {
                In.Stroke = K.Stroke;
                break;
            }
            nPick -= K.nWeight;
        }
    } while (bEnds && (Pushes(In.Stroke) || (bInFileMenu && ChoosesByLetter(In.Stroke, Qt::Key_E))));
    return In;
}

/* Now and then the monkey types a whole number over a field's text, as a
   user does: fixed or with an exponent, from one digit to the largest and
   smallest doubles, so that the program writes long field forms too. */
void Monkey::Run::PlanNumber()
{
    std::string Number;
    if (Below(4) == 0)
        Number += '-';
    for (int n = 1 + Below(6); n > 0; --n)
        Number += static_cast<char>('0' + Below(10));
    if (Below(2)) {
        Number += '.';
        for (int n = 1 + Below(3); n > 0; --n)
            Number += static_cast<char>('0' + Below(10));
    }
    if (Below(2)) {
        Number += Below(2) ? 'e' : 'E';
        // Up to three exponent digits reach 999, beyond the range of a double, so numbers that
        // overflow or vanish to zero are typed as well.
        if (Below(3) == 0)
            Number += Below(2) ? '-' : '+';
        for (int n = 1 + Below(3); n > 0; --n)
            Number += static_cast<char>('0' + Below(10));
    }
    // Ctrl+A goes first so that the first character replaces the old text. "-12.5" thus becomes
    // six strokes, each played and checked as an input of its own.
    Planned.push_back({"Ctrl+A", Qt::Key_A, CTRL});
    for (char c : Number)
        Planned.push_back(StrokeFor(c));
}

/* The next key of the number, while the field still has the keyboard. */
Input Monkey::Run::PlannedKey(const Screen &S)
{
    // The plan must not be empty. The target is taken from the current screen, so each key goes
    // where the keyboard is now.
    Input In;
    In.What = Act::Key;
    In.At = S.TargetPlace;
    In.lpWidget = S.Target;
    In.Stroke = Planned.front();
    Planned.pop_front();
    return In;
}

Input Monkey::Run::ChooseMainClick()
{
    win16::DialogFrame *lpMain = MainFrame();
    std::vector<std::pair<Place, QWidget *>> Targets;
    // Close is left out, because a click on it would end the program before the run is over.
    for (Place P : {Place::FwdField, Place::RevField, Place::Calculate, Place::Result})
        Targets.push_back({P, WidgetAt(P)});
    for (QLabel *lpLabel : lpMain->Client()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        Targets.push_back({lpLabel->text().isEmpty() ? Place::Icon : Place::Label, lpLabel});
    Targets.push_back({Place::MainBackground, lpMain->Client()});
    auto [P, lpWidget] = Targets[Below(static_cast<int>(Targets.size()))];
    Input In = ClickOn(P, lpWidget);
    /* The background: the client area's corner, where no control is. */
    if (P == Place::MainBackground)
        In.Point = QPoint(lpWidget->width() - 2, lpWidget->height() - 2);
    return In;
}

Input Monkey::Run::ChooseArrow(bool bHold)
{
    Input In;
    In.What = bHold ? Act::HoldArrow : Act::ClickArrow;
    In.nBar = Below(2) ? IDC_FWDSPIN : IDC_REVSPIN;
    In.bUp = Below(2) != 0;
    // 380 to 499 ms, longer than the 350 ms before an arrow begins to repeat, so that a hold gets
    // the chance to show repeats.
    In.nHoldMs = bHold ? 380 + Below(120) : 0;
    auto *lpBar = static_cast<win16::ScrollBarControl *>(ItemWidget(In.nBar));
    using Part = win16::ScrollBarControl::Part;
    In.lpWidget = lpBar;
    In.Point = lpBar->PartRect(In.bUp ? Part::LineUp : Part::LineDown).center();
    return In;
}

Input Monkey::Run::ChooseMenuTitle()
{
    Input In;
    In.What = Act::ClickMenuTitle;
    In.Menu = Below(2) ? "File" : "Help";
    QMenuBar *lpBar = MainFrame()->MenuBar();
    In.lpWidget = lpBar;
    In.Point = lpBar->actionGeometry(MenuTitle(In.Menu)).center();
    return In;
}

Input Monkey::Run::Choose(const Screen &S)
{
    // One draw is compared with rising limits, so the share of a branch is the distance between
    // two of them: 0.70 to 0.74 gives a click on Calculate 4 in 100, and 0.88 to 0.883 gives a
    // held arrow 3 in 1000.
    double r = Chance();
    if (auto *lpMenu = qobject_cast<QMenu *>(S.Target.data())) {
        Input In;
        In.At = S.TargetPlace;
        In.lpWidget = lpMenu;
        if (r < 0.12) {
            In.What = Act::ClickOutsideMenu;
            In.Point = QPoint(lpMenu->width() + 30, lpMenu->height() + 30);
            return In;
        }
        // In the File menu this range falls through to a key, since its one item would end the
        // program.
        if (r < 0.20 && S.TargetPlace == Place::HelpMenu) {
            In.What = Act::ClickMenuItem;
            In.Point = lpMenu->actionGeometry(MenuItem("Help", "About")).center();
            return In;
        }
        return ChooseKey(S);
    }
    if (S.bAbout) {
        QWidget *lpOk = AboutOkButton(), *lpText = AboutBox()->findChild<QLabel *>();
        if (r < 0.06 && lpOk)
            return ClickOn(Place::AboutOk, lpOk);
        if (r < 0.10) {
            Input In;
            In.What = Act::CloseAbout;
            return In;
        }
        if (r < 0.13 && lpText)
            return ClickOn(Place::AboutText, lpText);
        /* Now and then the main dialog underneath, which must take none of it. */
        if (r < 0.16)
            return ChooseMainClick();
        if (r < 0.18)
            return ChooseArrow(false);
        if (r < 0.19)
            return ChooseMenuTitle();
        return ChooseKey(S);
    }
    // A number half typed is dropped when the keyboard leaves the fields, or its remaining
    // characters would later land in whichever field comes next.
    if (!IsField(S.TargetPlace))
        Planned.clear();
    // While a plan lasts it goes before the other choices, so the number arrives whole. The draw
    // above has been made regardless and is not used.
    if (!Planned.empty())
        return PlannedKey(S);
    if (IsField(S.TargetPlace) && r < 0.04) {
        PlanNumber();
        return PlannedKey(S);
    }
    if (r < 0.70)
        return ChooseKey(S);
    if (r < 0.74)
        return ClickOn(Place::Calculate, WidgetAt(Place::Calculate));
    if (r < 0.80)
        return ChooseMainClick();
    if (r < 0.88)
        return ChooseArrow(false);
    if (r < 0.883)
        return ChooseArrow(true);
    if (r < 0.895) {
        Input In;
        In.What = Act::MenuAbout;
        return In;
    }
    if (r < 0.91)
        return ChooseMenuTitle();
    // The range from 0.91 on is keys again, so with the keyboard outside the fields and no menu or
    // box open, 79 of 100 inputs are keys.
    return ChooseKey(S);
}

/* After the inputs: an open menu is left with Escape, the About box closed
   from the window manager, then the main dialog. */
Input Monkey::Run::Ending(const Screen &S)
{
    /* A program that fails may not let its menu or box go; it is closed
       anyway, and if it does not end, RunProgramTicking says so. */
    constexpr int MAX_ENDING_INPUTS = 10;
    Input In;
    // Ten inputs are allowed for leaving menus and the box; from the eleventh on the main dialog
    // is closed whatever is still open, which keeps the ending finite.
    if (++nEndingInputs > MAX_ENDING_INPUTS)
        In.What = Act::CloseMain;
    else if (qobject_cast<QMenu *>(S.Target.data())) {
        In.What = Act::Key;
        In.Stroke = {"Escape", Qt::Key_Escape};
        In.At = S.TargetPlace;
        In.lpWidget = S.Target;
    } else
        In.What = S.bAbout ? Act::CloseAbout : Act::CloseMain;
    return In;
}

void Monkey::Run::Play(Input &In, const Screen &S)
{
    switch (In.What) {
    case Act::Key:
        if (In.Stroke.Ascii)
            QTest::keyClick(S.Target, In.Stroke.Ascii, In.Stroke.Modifiers);
        else
            QTest::keyClick(S.Target, In.Stroke.Key, In.Stroke.Modifiers);
        break;
    case Act::Click:
    case Act::ClickArrow:
    case Act::ClickMenuTitle:
    case Act::ClickMenuItem:
    case Act::ClickOutsideMenu:
        QTest::mouseClick(In.lpWidget, Qt::LeftButton, Qt::NoModifier, In.Point);
        break;
    case Act::HoldArrow:
        QTest::mousePress(In.lpWidget, Qt::LeftButton, Qt::NoModifier, In.Point);
        // Only the press is sent here. The button stays down while the event loop runs and the
        // arrow repeats, until Tick sees on the same clock that the time is up.
        nHeldSinceMs = win16::ClockMs();
        bHolding = true;
        break;
    case Act::MenuAbout:
        // Triggers the command itself without opening the menu, which is why it is chosen only
        // while no menu is open.
        MenuItem("Help", "About")->trigger();
        break;
    case Act::CloseAbout:
        AboutBox()->close();
        break;
    case Act::CloseMain:
        QtDriver().Backend().WidgetOf(MainDialog())->close();
        // The next Tick returns false at once, so nothing looks at the dialog after it was told to
        // close.
        bClosed = true;
        break;
    }
}

Monkey::Monkey(std::uint32_t Seed, int nInputs) : lpRun(std::make_unique<Run>(Seed, nInputs)) {}

// Defined here, where Run is a complete type, because the unique_ptr needs that to delete it.
Monkey::~Monkey() = default;

bool Monkey::Tick() { return lpRun->Tick(); }

bool Monkey::Failed() const { return lpRun->bFailed; }

const MonkeyTally &Monkey::Tally() const { return lpRun->Tally; }
