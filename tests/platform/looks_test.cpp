// looks_test.cpp: what the window shows of a control's state, read from its pixels: the focus mark, the default border, a text cut by its field.
#include "layer_fixture.h"

#include "velmora_ids.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string>

namespace {

using LooksTest = LayerTest;

#define IDC_TEXT 201

QImage Picture(HWND hCtl) { return WidgetOf(hCtl)->grab().toImage(); }

int Lightness(QRgb Pixel) { return qGray(Pixel); }

/* A dotted line: at least nLength pixels in a row or column that take turns
   between two colours, far enough apart in lightness to be seen. */
bool HasDottedLine(const QImage &Image, int nLength = 8)
{
    auto Dotted = [&](auto PixelAt, int nCount, int nLines) {
        for (int nLine = 0; nLine < nLines; ++nLine) {
            int nRun = 0;
            for (int i = 2; i < nCount; ++i) {
                const QRgb A = PixelAt(nLine, i - 2), B = PixelAt(nLine, i - 1), C = PixelAt(nLine, i);
                const bool bTurn = A == C && std::abs(Lightness(A) - Lightness(B)) >= 64;
                nRun = bTurn ? std::max(nRun + 1, 3) : 0;
                if (nRun >= nLength)
                    return true;
            }
        }
        return false;
    };
    return Dotted([&](int y, int x) { return Image.pixel(x, y); }, Image.width(), Image.height()) ||
           Dotted([&](int x, int y) { return Image.pixel(x, y); }, Image.height(), Image.width());
}

/* The colour of a button's border, halfway down its left edge. */
QRgb BorderOf(const QImage &Button) { return Button.pixel(0, Button.height() / 2); }

QPalette DarkPalette()
{
    QPalette Dark(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        Dark.setColor(Role, QColor(0xee, 0xee, 0xee));
    Dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    Dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return Dark;
}

/* A focused push button shows a dotted rectangle and the default border,
   which it takes from the default push button while it has the focus; a
   focused spin bar shows the same dots. In a light and a dark palette. */
TEST_F(LooksTest, TheFocusedButtonOrBarShowsTheDottedMarkAndAButtonTheDefaultBorder)
{
    const QPalette Light = QApplication::palette();
    const struct {
        const char *lpName;
        QPalette Palette;
    } Themes[] = {{"light", Light}, {"dark", DarkPalette()}};
    for (const auto &Theme : Themes) {
        QApplication::setPalette(Theme.Palette);
        HWND hDlg = Open("keys");
        HWND hOk = GetDlgItem(hDlg, IDOK), hCancel = GetDlgItem(hDlg, IDCANCEL), hText = GetDlgItem(hDlg, IDC_TEXT);

        SetFocus(hText);
        const QImage DefaultOk = Picture(hOk), PlainCancel = Picture(hCancel);
        SetFocus(hCancel);
        const QImage FocusedCancel = Picture(hCancel), OkWithoutFocus = Picture(hOk);

        EXPECT_TRUE(HasDottedLine(FocusedCancel)) << Theme.lpName;
        EXPECT_FALSE(HasDottedLine(PlainCancel)) << Theme.lpName;
        EXPECT_FALSE(HasDottedLine(DefaultOk)) << Theme.lpName << ": the default button without the focus has no dots";
        EXPECT_NE(BorderOf(PlainCancel), BorderOf(FocusedCancel)) << Theme.lpName;
        EXPECT_EQ(BorderOf(DefaultOk), BorderOf(FocusedCancel)) << Theme.lpName << ": the focused button has the default border";
        EXPECT_EQ(BorderOf(PlainCancel), BorderOf(OkWithoutFocus)) << Theme.lpName << ": which the default one gives up meanwhile";

        HWND hMain = Open("velmora");
        HWND hSpin = GetDlgItem(hMain, IDC_FWDSPIN);
        const QImage PlainSpin = Picture(hSpin);
        SetFocus(hSpin);
        EXPECT_EQ(WidgetOf(hSpin), QApplication::focusWidget()) << Theme.lpName;
        EXPECT_TRUE(HasDottedLine(Picture(hSpin))) << Theme.lpName;
        EXPECT_FALSE(HasDottedLine(PlainSpin)) << Theme.lpName;
    }
    QApplication::setPalette(Light);
}

/* A control as the screen shows it when each of its pixels is nScale
   device pixels (QT_SCALE_FACTOR=3 makes it 3). */
QImage PictureAtScale(HWND hCtl, int nScale)
{
    QWidget *lpWidget = WidgetOf(hCtl);
    QImage Image(lpWidget->size() * nScale, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(nScale);
    Image.fill(Qt::transparent);
    lpWidget->render(&Image);
    return Image;
}

/* The box around the pixels where After differs from Before, of those
   After draws in the colour Ink (when one is given). */
QRect Differing(const QImage &Before, const QImage &After, std::optional<QRgb> Ink = std::nullopt)
{
    QRect Box;
    for (int y = 0; y < After.height(); ++y)
        for (int x = 0; x < After.width(); ++x)
            if (After.pixel(x, y) != Before.pixel(x, y) && (!Ink || After.pixel(x, y) == *Ink))
                Box |= QRect(x, y, 1, 1);
    return Box;
}

/* A label that fills its button (Calculate) keeps the focus mark inside
   the button's face and clear of its letters when drawn larger: at three
   times the size the mark used to cross the C and the e. (At its own size
   the letters reach the face's edges, and no mark inside it can clear
   them.) */
TEST_F(LooksTest, TheFocusMarkStaysInsideTheFaceAndClearOfALabelThatFillsItsButton)
{
    HWND hMain = Open("velmora");
    HWND hCalculate = GetDlgItem(hMain, IDC_CALCULATE);
    auto *lpButton = static_cast<QPushButton *>(WidgetOf(hCalculate));
    const QString Label = lpButton->text();
    const QRgb Ink = lpButton->palette().color(QPalette::ButtonText).rgba();
    for (int nScale : {2, 3}) {
        SetFocus(GetDlgItem(hMain, IDC_FWDPWR));
        const QImage Plain = PictureAtScale(hCalculate, nScale);
        lpButton->setText(QString());
        const QImage Blank = PictureAtScale(hCalculate, nScale);
        lpButton->setText(Label);
        SetFocus(hCalculate);
        const QImage Focused = PictureAtScale(hCalculate, nScale);

        const QRect Letters = Differing(Blank, Plain), Mark = Differing(Plain, Focused, Ink);
        /* The face lies inside the border, a pixel of the widget's wide. */
        const QRect Face = Focused.rect().adjusted(nScale, nScale, -nScale, -nScale);
        ASSERT_FALSE(Letters.isEmpty()) << nScale;
        ASSERT_FALSE(Mark.isEmpty()) << nScale << ": no mark drawn";
        EXPECT_TRUE(Face.contains(Mark)) << nScale << ": the mark " << Mark.left() << "," << Mark.top() << " to "
                                         << Mark.right() << "," << Mark.bottom() << " outside the face";
        EXPECT_TRUE(Mark.left() < Letters.left() && Mark.right() > Letters.right() && Mark.top() < Letters.top() &&
                    Mark.bottom() > Letters.bottom())
            << nScale << ": the mark, columns " << Mark.left() << " to " << Mark.right() << ", rows " << Mark.top()
            << " to " << Mark.bottom() << ", crosses the letters, columns " << Letters.left() << " to "
            << Letters.right() << ", rows " << Letters.top() << " to " << Letters.bottom();
    }
}

/* Where the text on a field ends, read from the pixels: whether its last
   few columns of ink lie low, as an ellipsis's dots do, or reach up as
   high as the text does, as a digit does. Ink is any pixel far from the
   field's background in lightness. */
bool EndsLow(const QImage &Field, int nColumns)
{
    const int nBase = Lightness(Field.pixel(Field.width() / 2, 3));
    auto Ink = [&](int x, int y) { return std::abs(Lightness(Field.pixel(x, y)) - nBase) >= 96; };
    /* Inside the frame: a few pixels in from every edge. */
    const int nLeft = 3, nRight = Field.width() - 4, nTop = 3, nBottom = Field.height() - 4;
    int nLastColumn = -1, nTextTop = nBottom, nTextBottom = nTop;
    for (int x = nLeft; x <= nRight; ++x)
        for (int y = nTop; y <= nBottom; ++y)
            if (Ink(x, y)) {
                nLastColumn = x;
                nTextTop = std::min(nTextTop, y);
                nTextBottom = std::max(nTextBottom, y);
            }
    if (nLastColumn < 0)
        return false;
    const int nMiddle = (nTextTop + nTextBottom) / 2;
    for (int x = nLastColumn - nColumns + 1; x <= nLastColumn; ++x)
        for (int y = nTop; y <= nMiddle; ++y)
            if (Ink(x, y))
                return false;
    return true;
}

/* A level too wide for its field, as a step from 99999999 writes it, shows
   that it is cut: an ellipsis at the end while the field lacks the focus,
   the view scrolled to the cursor while it has it; its whole text stays
   there for the cursor and for assistive tools, and typing still stops at
   the field's width. A level that fits ends in its last digit. */
TEST_F(LooksTest, ALevelTooWideForItsFieldShowsItIsCutAndStaysWhole)
{
    const struct {
        int nId;
        const char *lpText;
        bool bCut;
    } Cases[] = {
        {IDC_FWDPWR, "100000000.00", true},
        {IDC_FWDPWR, "100.00  ", false},
        {IDC_RESULT, "Fwd: 100000000000000000000000.00 Rev: 10000000000000000000000.00 SWR is: 1.92", true},
        {IDC_RESULT, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50", false},
    };
    HWND hDlg = Open("velmora");
    SetFocus(GetDlgItem(hDlg, IDC_CALCULATE));
    for (const auto &Case : Cases) {
        HWND hField = GetDlgItem(hDlg, Case.nId);
        SetDlgItemText(hDlg, Case.nId, Case.lpText);
        const int nDot = WidgetOf(hField)->fontMetrics().horizontalAdvance(QChar('.'));
        EXPECT_EQ(Case.bCut, EndsLow(Picture(hField), nDot)) << Case.lpText;
        EXPECT_EQ(Case.bCut ? Case.lpText : "", WidgetOf(hField)->toolTip().toStdString()) << "the mouse finds it whole";
        QAccessibleInterface *lpAccessible = QAccessible::queryAccessibleInterface(WidgetOf(hField));
        EXPECT_EQ(Case.lpText, lpAccessible->text(QAccessible::Value).toStdString());
    }

    HWND hForward = GetDlgItem(hDlg, IDC_FWDPWR);
    auto *lpForward = static_cast<QLineEdit *>(WidgetOf(hForward));
    SetDlgItemText(hDlg, IDC_FWDPWR, "100000000.00");
    SetFocus(hForward);
    Press(hDlg, Qt::Key_End);
    EXPECT_EQ(12, lpForward->cursorPosition());
    EXPECT_FALSE(EndsLow(Picture(hForward), 2)) << "scrolled to its last digit";
    TypeText(hDlg, "5");
    EXPECT_EQ("100000000.00", lpForward->text().toStdString()) << "no wider";
    Press(hDlg, Qt::Key_Backspace);
    EXPECT_EQ("100000000.0", lpForward->text().toStdString());
}

} // namespace
