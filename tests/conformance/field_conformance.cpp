// field_conformance.cpp: edit fields on every backend: the width limit, the program's overlong text, pastes hostile or plain, the read-only result line.
#include "conformance.h"

#include "velmora_ids.h"

#include <chrono>

namespace {

using FieldConformance = Conformance;

TEST_P(FieldConformance, TypingStopsWhenAFieldWithoutAutoScrollIsFullAndOneThatScrollsTakesAll)
{
    const std::string Digits = "12345678901234567890";
    HWND hDlg = Open("velmora");
    D().Type(Digits.c_str());
    const std::string Typed = ItemText(hDlg, IDC_FWDPWR);
    EXPECT_GE(Typed.size(), 6u) << "a field of 36 units takes several digits";
    EXPECT_LT(Typed.size(), Digits.size());
    EXPECT_EQ(Digits.substr(0, Typed.size()), Typed);

    HWND hKeys = Open("keys");
    SetFocus(GetDlgItem(hKeys, IDC_TEXT_ID));
    D().Type(Digits.c_str());
    EXPECT_EQ(Digits, ItemText(hKeys, IDC_TEXT_ID));
}

TEST_P(FieldConformance, AnOverlongTextFromTheProgramStaysWholeAndCanBeShortenedButNotLengthened)
{
    const std::string Long = "-1.2345678901234567e+308";
    HWND hDlg = Open("velmora");
    SetDlgItemText(hDlg, IDC_FWDPWR, Long.c_str());
    EXPECT_EQ(Long, ItemText(hDlg, IDC_FWDPWR));
    D().Press(VK_END);
    D().Type("9");
    EXPECT_EQ(Long, ItemText(hDlg, IDC_FWDPWR)) << "no typing into the program's overlong text";
    D().Press(VK_BACK);
    EXPECT_EQ("-1.2345678901234567e+30", ItemText(hDlg, IDC_FWDPWR));
    D().Type("9");
    EXPECT_EQ("-1.2345678901234567e+30", ItemText(hDlg, IDC_FWDPWR)) << "no typing while it is too wide";
}

/* A paste brings in its first line, without what the field cannot show,
   and only as much as fits: what the field shows is all that it holds. */
TEST_P(FieldConformance, APasteTakesItsFirstLineOfShowableCharactersAsFarAsTheyFit)
{
    HWND hDlg = Open("velmora");
    D().Type("12345678901234567890");
    const size_t nFits = ItemText(hDlg, IDC_FWDPWR).size();
    for (const PasteCase &Case : PASTE_CASES) {
        SetDlgItemText(hDlg, IDC_FWDPWR, "");
        D().PasteUnits(Case.Pasted);
        EXPECT_EQ(ExpectedAfterPaste(Case, nFits), ItemText(hDlg, IDC_FWDPWR)) << Case.lpName;
    }
}

/* Pastes a hostile clipboard holds: each field takes the same text on every
   backend, and decides at once: a paste is decided in time linear in its
   length, however few of its characters fit. */
TEST_P(FieldConformance, HostilePastesGiveTheSameTextAtOnce)
{
    HWND hDlg = Open("velmora");
    D().Type("12345678901234567890");
    const size_t nFits = ItemText(hDlg, IDC_FWDPWR).size();
    for (const PasteCase &Case : HOSTILE_PASTE_CASES) {
        SetDlgItemText(hDlg, IDC_FWDPWR, "");
        const auto Start = std::chrono::steady_clock::now();
        D().PasteUnits(Case.Pasted);
        const auto Taken = std::chrono::steady_clock::now() - Start;
        EXPECT_EQ(ExpectedAfterPaste(Case, nFits), ItemText(hDlg, IDC_FWDPWR)) << Case.lpName;
        EXPECT_LT(Taken, std::chrono::seconds(2)) << Case.lpName << " is a hang guard, not a benchmark: a paste waits for nothing";
    }
}

/* Where the backends differ: a terminal draws a character a cell, so it
   refuses one twice as wide (a CJK ideograph), which would shift the
   cells after it; a window and a page draw it in the field's font (and
   the program, reading its ANSI code page, sees a question mark). */
TEST_P(FieldConformance, AWideCharacterIsTakenWhereTheBackendCanDrawIt)
{
    HWND hDlg = Open("velmora");
    D().Paste("1\u4E2D2");
    const bool bInCells = std::string(GetParam()->Name()) == "Terminal";
    EXPECT_EQ(bInCells ? "12" : "1?2", ItemText(hDlg, IDC_FWDPWR));
}

TEST_P(FieldConformance, TheResultLineTakesNoTyping)
{
    HWND hDlg = Open("velmora");
    SetDlgItemText(hDlg, IDC_RESULT, "Power levels must be numbers > 0");
    SetFocus(GetDlgItem(hDlg, IDC_RESULT));
    D().Type("x");
    D().Press(VK_BACK);
    D().Press(VK_DELETE);
    D().Paste("7");
    EXPECT_EQ("Power levels must be numbers > 0", ItemText(hDlg, IDC_RESULT));
}

} // namespace

CONFORMANCE_SUITE(FieldConformance);
