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

/* The template is 38 by 14 cells; the client area is as wide as an
   80-column screen allows, so that the result line has its room, with the
   controls in its middle. */
TEST_F(TtyDrawingTest, TheMainDialogIsItsTemplateCentredInAFrameWithCaptionAndMenuBar)
{
    HWND hDlg = Open("velmora", "VSWR");
    const char *lpExpected = "\n"
                             "┌────────────────────────────────── Velmora ────────────────────────────────[x]┐\n"
                             "│ File  Help                                                                   │\n"
                             "│                    █▀█                                                       │\n"
                             "│                    ▀█▀                                                       │\n"
                             "│                         Forward Power:          ▲                            │\n"
                             "│                                                 ▼                            │\n"
                             "│                                                                              │\n"
                             "│                                                 ▲                            │\n"
                             "│                         Reverse Power:          ▼                            │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "│                         [ Calculate ]  [ Close ]                             │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "└──────────────────────────────────────────────────────────────────────────────┘\n"
                             "\n\n\n\n\n\n";
    EXPECT_EQ(lpExpected, ScreenText());
    win16::Rect Client = TtyDriver().Backend().ClientArea(hDlg);
    EXPECT_EQ(1, Client.X);
    EXPECT_EQ(3, Client.Y);
    EXPECT_EQ(78, Client.Width);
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
        EXPECT_EQ(CellStyle::Field, StyleAt(F.nRow, 41)) << "the field starts after its label";
    }
    EXPECT_EQ(CellStyle::ActiveCaption, StyleAt(1, 39));
    EXPECT_EQ(CellStyle::Arrow, StyleAt(5, 50));
    EXPECT_EQ(CellStyle::Picture, StyleAt(3, 21));

    /* The focus: the cursor in the first field, at its start. */
    win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
    EXPECT_TRUE(Cursor.bVisible);
    EXPECT_EQ(5, Cursor.Row);
    EXPECT_EQ(41, Cursor.Col);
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

/* The result line has room inside the frame for the longest line the
   program writes (79 characters): the frame's side lines stay whole, and
   only where the screen is too narrow for that room is the line cut, with
   a mark at the cut. */
TEST_F(TtyDrawingTest, TheResultLineHasRoomInsideTheFrame)
{
    HWND hDlg = Open("velmora");
    /* The line's shape with the longest texts it can hold. */
    const std::string Longest = "Fwd: 999999999999999.00 Rev: 999999999999998.00 SWR is: 12345678901234567890.00";
    ASSERT_EQ(79u, Longest.size());
    const struct {
        int nCols;
        std::string Text, Shown;
    } Cases[] = {
        {80, "Power levels must be numbers > 0", "Power levels must be numbers > 0"},
        {80, TYPICAL_RESULT, TYPICAL_RESULT},
        {80, Longest, Longest.substr(0, 77) + "\u25B6"},
        {100, Longest, Longest},
    };
    for (const auto &Case : Cases) {
        Term().nCols = Case.nCols;
        Input(hDlg, {Resized()});
        SetDlgItemText(hDlg, IDC_RESULT, Case.Text.c_str());
        const win16::Rect Client = TtyDriver().Backend().ClientArea(hDlg);
        const std::string Line = Cells(15, Client.X, Client.Width);
        EXPECT_NE(std::string::npos, Line.find(Case.Shown)) << Case.nCols << " columns: " << Line;
        EXPECT_EQ("│", Cells(15, Client.X - 1, 1)) << Case.nCols << " columns, the left side line: " << Row(15);
        EXPECT_EQ("│", Cells(15, Client.X + Client.Width, 1)) << Case.nCols << " columns, the right side line: " << Row(15);
        const size_t nLeft = Line.find_first_not_of(' '), nRight = Line.size() - 1 - Line.find_last_not_of(' ');
        EXPECT_LE(nLeft > nRight ? nLeft - nRight : nRight - nLeft, 1u) << Case.nCols << " columns: centred: " << Row(15);
    }
}

/* A level wider than its field shows that it is cut, with a mark at each
   edge where it goes on hidden, so that it never reads as another number;
   the cursor walks through the whole of it. */
TEST_F(TtyDrawingTest, AnOverlongLevelShowsItIsCutAndTheCursorWalksThroughItAll)
{
    HWND hDlg = Open("velmora");
    /* The field's first cell, wherever the dialog is placed. */
    Spot Field = Where(GetDlgItem(hDlg, IDC_FWDPWR));
    while (Field.Col > 0 && StyleAt(Field.Row, Field.Col - 1) == CellStyle::Field)
        --Field.Col;
    const struct {
        std::string Text, Start, End;
    } Cases[] = {
        {"1.2345e+24", "1.2345e+\u25B6", "\u25C0345e+24"},
        {"1.7976931348623157e+308", "1.797693\u25B6", "\u25C057e+308"},
        {"-1.2345678901234567e+308", "-1.23456\u25B6", "\u25C067e+308"},
    };
    for (const auto &Case : Cases) {
        SetDlgItemText(hDlg, IDC_FWDPWR, Case.Text.c_str());
        Input(hDlg, {Key(VK_HOME)});
        EXPECT_EQ(Case.Start, Cells(Field.Row, Field.Col, 9)) << Case.Text;
        std::string Walked;
        for (size_t i = 0; i < Case.Text.size(); ++i) {
            const win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
            ASSERT_TRUE(Cursor.Row == Field.Row && Cursor.Col >= Field.Col && Cursor.Col < Field.Col + 9) << Case.Text << ": the cursor in the field";
            Walked += Cells(Cursor.Row, Cursor.Col, 1);
            Input(hDlg, {Key(VK_RIGHT)});
        }
        EXPECT_EQ(Case.Text, Walked) << "every character is reached";
        EXPECT_EQ(Case.End + " ", Cells(Field.Row, Field.Col, 9)) << Case.Text << ": at the end, the cursor after the last character";
        char szText[40];
        GetDlgItemText(hDlg, IDC_FWDPWR, szText, sizeof szText);
        EXPECT_EQ(Case.Text, szText) << "the text stays whole";
    }
}

TEST_F(TtyDrawingTest, TheAboutBoxIsDrawnOverItsOwnerWhichLooksInactive)
{
    HWND hOwner = Open("velmora", "VSWR");
    std::string Shown;
    bool bOwnerCaptionInactive = false;
    Term().Then([&] {
        Shown = ScreenText();
        bOwnerCaptionInactive = StyleAt(1, 39) == CellStyle::Caption;
    });
    Term().Feed(Key(VK_RETURN));
    Answer = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> BOOL {
        if (hDlg != hOwner && uMsg == WM_COMMAND && wParam == IDC_ABOUT_OK)
            EndDialog(hDlg, 0);
        return uMsg == WM_INITDIALOG;
    };
    EXPECT_EQ(0, DialogBox(Instance(), "swr_about", hOwner, RecordingProc));
    const char *lpExpected = "\n"
                             "┌────────────────────────────────── Velmora ────────────────────────────────[x]┐\n"
                             "│ File  Help                                                                   │\n"
                             "│                    █▀█                                                       │\n"
                             "│                    ▀█▀ ╔══════ About Velmora ════[x]╗                        │\n"
                             "│                        ║                            ║                        │\n"
                             "│                        ║        Velmora SWR         ║                        │\n"
                             "│                        ║         Calculator         ║                        │\n"
                             "│                        ║       by the Velmora       ║                        │\n"
                             "│                        ║         developers         ║                        │\n"
                             "│                        ║                            ║                        │\n"
                             "│                        ║           [ OK ]           ║                        │\n"
                             "│                        ║                            ║                        │\n"
                             "│                        ╚════════════════════════════╝                        │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "│                                                                              │\n"
                             "└──────────────────────────────────────────────────────────────────────────────┘\n"
                             "\n\n\n\n\n\n";
    EXPECT_EQ(lpExpected, Shown);
    EXPECT_TRUE(bOwnerCaptionInactive);
    EXPECT_EQ(CellStyle::ActiveCaption, StyleAt(1, 39)) << "the owner is active again";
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
    Term().nCols = 40;
    Input(hDlg, {Resized()});
    EXPECT_EQ("┌────────────── Velmora ────────────[x]┐", Row(0));
    EXPECT_EQ("└──────────────────────────────────────┘", Row(16));
    Term().nRows = 24;
    Term().nCols = 80;
    Input(hDlg, {Resized()});
    EXPECT_EQ("┌────────────────────────────────── Velmora ────────────────────────────────[x]┐", Row(1));
}

} // namespace
