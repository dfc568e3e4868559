// tty_drawing_test.cpp: the terminal backend's screen: the main dialog cell by cell, long texts, modal boxes, resizing.
#include "tty_fixture.h"

#include "velmora_ids.h"

using win16::CellStyle;
using Part = win16::TtyBackend::Part;

namespace {

const char *const TYPICAL_RESULT = "Fwd: 100.00   Rev: 4.00     SWR is: 1.50";

using TtyDrawingTest = TtyTest;

/* The screen, rows joined, trailing blanks dropped. */
std::string ScreenText() { return TtyDriver().Backend().Draw().Text(); }

TEST_F(TtyDrawingTest, TheMainDialogIsThirtyEightByFourteenCellsInAFrameWithCaptionAndMenuBar)
{
    HWND hDlg = Open("velmora", "VSWR");
    const char *lpExpected = "\n"
                             "      ┌────────────── Velmora ────────────[x]┐\n"
                             "      │ File  Help                           │\n"
                             "      │█▀█                                   │\n"
                             "      │▀█▀                                   │\n"
                             "      │     Forward Power:          ▲        │\n"
                             "      │                             ▼        │\n"
                             "      │                                      │\n"
                             "      │                             ▲        │\n"
                             "      │     Reverse Power:          ▼        │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      │     [ Calculate ]  [ Close ]         │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      └──────────────────────────────────────┘\n"
                             "\n\n\n\n\n\n";
    EXPECT_EQ(lpExpected, ScreenText());
    win16::Rect Client = TtyDriver().Backend().ClientArea(hDlg);
    EXPECT_EQ(7, Client.X);
    EXPECT_EQ(3, Client.Y);
    EXPECT_EQ(38, Client.Width);
    EXPECT_EQ(14, Client.Height);

    /* Each power field is nine cells, on the row of its label. */
    struct {
        int nRow;
    } Fields[] = {{5}, {9}};
    for (const auto &F : Fields) {
        int nCells = 0;
        for (int nCol = 0; nCol < 80; ++nCol)
            nCells += StyleAt(F.nRow, nCol) == CellStyle::Field;
        EXPECT_EQ(9, nCells) << "row " << F.nRow;
        EXPECT_EQ(CellStyle::Field, StyleAt(F.nRow, 27)) << "the field starts after its label";
    }
    EXPECT_EQ(CellStyle::ActiveCaption, StyleAt(1, 25));
    EXPECT_EQ(CellStyle::Arrow, StyleAt(5, 36));
    EXPECT_EQ(CellStyle::Picture, StyleAt(3, 7));

    /* The focus: the cursor in the first field, at its start. */
    win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
    EXPECT_TRUE(Cursor.bVisible);
    EXPECT_EQ(5, Cursor.Row);
    EXPECT_EQ(27, Cursor.Col);
}

/* A terminal's screen reader follows the cursor: on a focused button it
   stands on the label's first letter. */
TEST_F(TtyDrawingTest, AFocusedButtonIsHighlightedWithTheCursorOnItsLabel)
{
    HWND hDlg = Open("velmora");
    SetFocus(GetDlgItem(hDlg, IDC_CLOSE));
    Spot Close = Where(GetDlgItem(hDlg, IDC_CLOSE));
    Spot Calculate = Where(GetDlgItem(hDlg, IDC_CALCULATE));
    EXPECT_EQ(CellStyle::FocusedButton, StyleAt(Close.Row, Close.Col));
    EXPECT_EQ(CellStyle::Button, StyleAt(Calculate.Row, Calculate.Col));
    win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
    EXPECT_TRUE(Cursor.bVisible);
    EXPECT_EQ("Close", Cells(Cursor.Row, Cursor.Col, 5));
}

TEST_F(TtyDrawingTest, TheResultLineShowsItsWholeTextCentredEvenPastItsField)
{
    HWND hDlg = Open("velmora");
    /* The field is 36 cells, the client area 38: the typical line of 40
       spreads over the frame, and the longest the program writes (79)
       over the screen. */
    struct {
        std::string Text;
        int nStart;
    } Cases[] = {
        {"Power levels must be numbers > 0", 10},
        {TYPICAL_RESULT, 6},
        {std::string(79, '9'), 0},
    };
    for (const auto &Case : Cases) {
        SetDlgItemText(hDlg, IDC_RESULT, Case.Text.c_str());
        EXPECT_EQ(Case.Text, Cells(15, Case.nStart, static_cast<int>(Case.Text.size())));
        EXPECT_NE(Case.Text[0], Cells(15, Case.nStart - 1, 1)[0]) << "it starts there";
    }
}

TEST_F(TtyDrawingTest, AnOverlongFieldTextShowsItsStartAndTheRestStaysWhole)
{
    HWND hDlg = Open("velmora");
    SetDlgItemText(hDlg, IDC_FWDPWR, "-1.2345678901234567e+308");
    EXPECT_EQ("Forward Power: -1.234567▲", Cells(5, 12, 25));
    char szText[40];
    GetDlgItemText(hDlg, IDC_FWDPWR, szText, sizeof szText);
    EXPECT_STREQ("-1.2345678901234567e+308", szText);
}

TEST_F(TtyDrawingTest, TheAboutBoxIsDrawnOverItsOwnerWhichLooksInactive)
{
    HWND hOwner = Open("velmora", "VSWR");
    std::string Shown;
    bool bOwnerCaptionInactive = false;
    Term().Then([&] {
        Shown = ScreenText();
        bOwnerCaptionInactive = StyleAt(1, 25) == CellStyle::Caption;
    });
    Term().Feed(Key(VK_RETURN));
    Answer = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> BOOL {
        if (hDlg != hOwner && uMsg == WM_COMMAND && wParam == IDC_ABOUT_OK)
            EndDialog(hDlg, 0);
        return uMsg == WM_INITDIALOG;
    };
    EXPECT_EQ(0, DialogBox(Instance(), "swr_about", hOwner, RecordingProc));
    const char *lpExpected = "\n"
                             "      ┌────────────── Velmora ────────────[x]┐\n"
                             "      │ File  Help                           │\n"
                             "      │█▀█                                   │\n"
                             "      │▀█▀ ╔══════ About Velmora ════[x]╗    │\n"
                             "      │    ║                            ║    │\n"
                             "      │    ║        Velmora SWR         ║    │\n"
                             "      │    ║         Calculator         ║    │\n"
                             "      │    ║       by the Velmora       ║    │\n"
                             "      │    ║         developers         ║    │\n"
                             "      │    ║                            ║    │\n"
                             "      │    ║           [ OK ]           ║    │\n"
                             "      │    ║                            ║    │\n"
                             "      │    ╚════════════════════════════╝    │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      │                                      │\n"
                             "      └──────────────────────────────────────┘\n"
                             "\n\n\n\n\n\n";
    EXPECT_EQ(lpExpected, Shown);
    EXPECT_TRUE(bOwnerCaptionInactive);
    EXPECT_EQ(CellStyle::ActiveCaption, StyleAt(1, 25)) << "the owner is active again";
}

TEST_F(TtyDrawingTest, AMessageBoxIsDrawnAndReturnsOnceAcknowledged)
{
    HWND hOwner = Open("velmora");
    std::string Shown, UnderCursor;
    Term().Then([&] {
        Shown = ScreenText();
        const win16::CursorPlace Cursor = Term().Shown.Cursor;
        UnderCursor = Cursor.bVisible ? Cells(Cursor.Row, Cursor.Col, 2) : "";
    });
    Term().Feed(Key(VK_RETURN));
    EXPECT_EQ(IDOK, MessageBox(hOwner, "Unable to display dialog", "System Error", MB_SYSTEMMODAL | MB_ICONHAND));
    EXPECT_EQ("OK", UnderCursor) << "the cursor on the default button, for a screen reader";
    EXPECT_NE(std::string::npos, Shown.find("╔═════════ System Error ═══════[x]╗")) << Shown;
    EXPECT_NE(std::string::npos, Shown.find("║  (X)  Unable to display dialog  ║")) << Shown;
    EXPECT_NE(std::string::npos, Shown.find("[ OK ]")) << Shown;
    EXPECT_EQ(std::string::npos, ScreenText().find("System Error")) << "gone once acknowledged";
}

struct BoxCase {
    UINT fuStyle;
    std::vector<win16::TermEvent> Keys;
    int nAnswer;
};

TEST_F(TtyDrawingTest, MessageBoxButtonsAnswerByClick)
{
    HWND hOwner = Open("velmora");
    Term().FeedFound([] {
        Spot No;
        for (int nRow = 0; nRow < 24 && No.Row < 0; ++nRow) {
            size_t nAt = win16::DecodeUtf8(Row(nRow)).find(U"[ No ]");
            if (nAt != std::u32string::npos)
                No = {nRow, static_cast<int>(nAt) + 2};
        }
        EXPECT_GE(No.Row, 0) << "the No button is drawn";
        return Click(No.Row, No.Col);
    });
    EXPECT_EQ(IDNO, MessageBox(hOwner, "Go on?", "Question", MB_YESNO | MB_ICONQUESTION));
}

TEST_F(TtyDrawingTest, AMinimisedDialogIsItsTitleAtTheFootOfTheScreenUntilRestored)
{
    HWND hDlg = Open("velmora");
    ShowWindow(hDlg, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_EQ("[Velmora]", Row(23).substr(0, 9));
    EXPECT_EQ(std::string::npos, ScreenText().find("Forward Power:"));
    Input(hDlg, {Char('5'), Key(VK_RETURN)});
    EXPECT_NE(std::string::npos, ScreenText().find("Forward Power:"));
    char szText[10];
    GetDlgItemText(hDlg, IDC_FWDPWR, szText, sizeof szText);
    EXPECT_STREQ("", szText) << "keys only restore it";
}

TEST_F(TtyDrawingTest, ATerminalTooSmallSaysSoUntilItIsLargeEnough)
{
    HWND hDlg = Open("velmora", "VSWR");
    Term().nRows = 12;
    Input(hDlg, {Resized()});
    std::string Small = ScreenText();
    EXPECT_NE(std::string::npos, Small.find("The terminal is too small: this needs 40 columns and 17 rows.")) << Small;
    EXPECT_EQ(std::string::npos, Small.find("Velmora"));
    EXPECT_FALSE(TtyDriver().Backend().Draw().Cursor.bVisible);
    Input(hDlg, {Char('5')});
    char szText[10];
    GetDlgItemText(hDlg, IDC_FWDPWR, szText, sizeof szText);
    EXPECT_STREQ("", szText) << "no typing into a dialog that cannot be seen";

    /* Just large enough: the dialog moves into the screen. */
    Term().nRows = 17;
    Term().nCols = 45;
    Input(hDlg, {Resized()});
    EXPECT_EQ("     ┌────────────── Velmora ────────────[x]┐", Row(0));
    EXPECT_EQ("     └──────────────────────────────────────┘", Row(16));
    Term().nRows = 24;
    Term().nCols = 80;
    Input(hDlg, {Resized()});
    EXPECT_EQ("      ┌────────────── Velmora ────────────[x]┐", Row(1).substr(0, Row(1).find_last_not_of(' ') + 1));
}

} // namespace
