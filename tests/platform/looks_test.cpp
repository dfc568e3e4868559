// looks_test.cpp: what the window shows of a control's state, read from its pixels: the focus mark and the default border.
#include "layer_fixture.h"

#include "velmora_ids.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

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

} // namespace
