/* driver_main.cpp: velmora_driver.exe: drives the real velmora.exe as a user would, with the Windows API alone, and says which checks passed. */
/*
 * Usage: velmora_driver.exe <path of velmora.exe> [check...]
 * Runs the checks named (all when none is), each that uses the program on a
 * fresh run of it, prints "ok" or "FAILED" with the reason for each, and exits with
 * the number of checks that failed. Every wait gives up after
 * STEP_TIMEOUT_MS, so a program that hangs fails the check, not the run.
 */
#include "accessibility.h"
#include "findings.h"
#include "program_cases.h"
#include "program_under_test.h"
#include "screen_text.h"
#include "user_input.h"
#include "velmora_ids.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

/* Waits until item nId reads Expected, and says what it read when it does not. */
bool ExpectItem(Findings &F, ProgramUnderTest &P, int nId, const std::string &Expected, const std::string &Context)
{
    if (WaitUntil([&] { return P.ItemText(nId) == Expected; }))
        return true;
    return F.Expect(false, Context + ": item " + std::to_string(nId) + " reads " + Quoted(P.ItemText(nId)) +
                               ", not " + Quoted(Expected));
}

bool ExpectFocus(Findings &F, ProgramUnderTest &P, int nId, const std::string &Context)
{
    return F.Expect(WaitUntil([&] { return P.Focus() == P.Item(nId); }),
                    Context + ": the focus is not on item " + std::to_string(nId));
}

void ExpectExitStatusZero(Findings &F, ProgramUnderTest &P, const std::string &Way)
{
    DWORD nExitCode = 0;
    if (!F.Expect(P.WaitForExit(nExitCode), Way + ": the program did not end"))
        return;
    F.Expect(nExitCode == 0, Way + ": exit status " + std::to_string(nExitCode) + ", not 0");
}

/* Replaces the text of the field that has the focus, which Tab selected whole. */
void RetypeFocusedField(const char *lpText)
{
    PressKey(VK_DELETE);
    TypeText(lpText);
}

/* Replaces the text of the field that has the focus, wherever its caret is:
   Home, then Shift+End selects all of it. */
void RetypeAll(ProgramUnderTest &P, int nId, const char *lpText)
{
    PressKey(VK_HOME);
    PressKey(VK_END, false, true);
    RetypeFocusedField(lpText);
    WaitUntil([&] { return P.ItemText(nId) == lpText; });
}

/* Every case of the shared table, typed and calculated in one run; the run
   ends with the Close button. */
void CheckCalculations(ProgramUnderTest &P, Findings &F)
{
    ExpectFocus(F, P, IDC_FWDPWR, "at start");
    for (const CalculationCase &Case : CALCULATION_CASES) {
        RetypeFocusedField(Case.lpForwardTyped);
        ExpectItem(F, P, IDC_FWDPWR, Case.lpForwardTyped, Case.lpName);
        PressKey(VK_TAB);
        RetypeFocusedField(Case.lpReverseTyped);
        ExpectItem(F, P, IDC_REVPWR, Case.lpReverseTyped, Case.lpName);
        Click(P.Item(IDC_CALCULATE));
        ExpectItem(F, P, IDC_FWDPWR, Case.lpForwardShown, Case.lpName);
        ExpectItem(F, P, IDC_REVPWR, Case.lpReverseShown, Case.lpName);
        ExpectItem(F, P, IDC_RESULT, Case.lpResult, Case.lpName);
        /* From Calculate, Tab visits Close and then the forward field. */
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ExpectFocus(F, P, IDC_FWDPWR, Case.lpName);
    }
    Click(P.Item(IDC_CLOSE));
    ExpectExitStatusZero(F, P, "the Close button");
}

/* Each arrow steps its own field, the lower one stops at 0 and the result
   line is left alone; the run ends with File > Exit. */
void CheckSpinArrows(ProgramUnderTest &P, Findings &F)
{
    const struct {
        int nBar;
        bool bUp;
        const char *lpForward, *lpReverse;
    } Steps[] = {
        {IDC_FWDSPIN, true, "1.00    ", ""},         {IDC_FWDSPIN, true, "2.00    ", ""},
        {IDC_REVSPIN, true, "2.00    ", "1.00    "}, {IDC_FWDSPIN, false, "1.00    ", "1.00    "},
        {IDC_REVSPIN, false, "1.00    ", "0.00    "}, {IDC_REVSPIN, false, "1.00    ", "0.00    "},
    };
    int nStep = 0;
    for (const auto &Step : Steps) {
        const std::string Context = "arrow click " + std::to_string(++nStep);
        ClickScrollArrow(P.Item(Step.nBar), Step.bUp);
        ExpectItem(F, P, IDC_FWDPWR, Step.lpForward, Context);
        ExpectItem(F, P, IDC_REVPWR, Step.lpReverse, Context);
    }
    F.Expect(P.ItemText(IDC_RESULT).empty(), "a step wrote the result line");
    F.Expect(ChooseFirstMenuItem(P.Main(), 0), "File > Exit could not be chosen");
    ExpectExitStatusZero(F, P, "File > Exit");
}

/* Tab visits the two fields and the two buttons in order; Enter in a field
   and Escape do nothing; the run ends with the system menu's Close. */
void CheckKeyboard(ProgramUnderTest &P, Findings &F)
{
    ExpectFocus(F, P, IDC_FWDPWR, "at start");
    for (int nId : {IDC_REVPWR, IDC_CALCULATE, IDC_CLOSE, IDC_FWDPWR}) {
        PressKey(VK_TAB);
        ExpectFocus(F, P, nId, "Tab order");
    }
    TypeText("100");
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    /* The keys after them arrive in order: once 4 is in the reverse field,
       Enter and Escape have been handled. */
    PressKey(VK_TAB);
    TypeText("4");
    ExpectItem(F, P, IDC_REVPWR, "4", "typed after Enter and Escape");
    F.Expect(P.ItemText(IDC_FWDPWR) == "100", "Enter in a field rewrote it");
    F.Expect(P.ItemText(IDC_RESULT).empty(), "Enter in a field calculated");
    F.Expect(IsWindowVisible(P.Main()) != 0, "Escape closed the dialog");
    PressKey(VK_TAB);
    ExpectFocus(F, P, IDC_CALCULATE, "Tab from the reverse field");
    PressKey(VK_RETURN);
    ExpectItem(F, P, IDC_RESULT, TYPICAL_RESULT, "Enter on Calculate");
    F.Expect(CloseFromSystemMenu(P.Main()), "the system menu did not open");
    ExpectExitStatusZero(F, P, "the system menu's Close");
}

/* Typing in the forward field sends its change notification, 102 from a
   control, which must never open Help > About. */
void CheckChangeNotification(ProgramUnderTest &P, Findings &F)
{
    TypeText("12345");
    ExpectItem(F, P, IDC_FWDPWR, "12345", "typed");
    Click(P.Item(IDC_CALCULATE));
    ExpectItem(F, P, IDC_FWDPWR, "12345.00", "calculated");
    F.Expect(P.WindowTitled("About Velmora") == nullptr, "a change of the forward field opened the About box");
    F.Expect(IsWindowEnabled(P.Main()) != 0, "the main dialog was disabled");
    Click(P.Item(IDC_CLOSE));
    ExpectExitStatusZero(F, P, "the Close button");
}

/* Help > About is modal: the main dialog is disabled while it is open, and
   its fields are as they were when it closes by OK or by its system menu. */
void CheckAboutBox(ProgramUnderTest &P, Findings &F)
{
    TypeText("100");
    PressKey(VK_TAB);
    TypeText("4");
    ExpectItem(F, P, IDC_REVPWR, "4", "typed");
    const struct {
        const char *lpHow;
        std::function<bool(HWND)> Close;
    } Ways[] = {
        {"its OK button", [](HWND hAbout) { Click(GetDlgItem(hAbout, IDC_ABOUT_OK)); return true; }},
        {"its system menu's Close", [](HWND hAbout) { return CloseFromSystemMenu(hAbout); }},
    };
    for (const auto &Way : Ways) {
        const std::string Context = std::string("About closed by ") + Way.lpHow;
        if (!F.Expect(ChooseFirstMenuItem(P.Main(), 1), Context + ": Help > About could not be chosen"))
            return;
        HWND hAbout = nullptr;
        if (!F.Expect(WaitUntil([&] { return (hAbout = P.WindowTitled("About Velmora")) != nullptr; }),
                      Context + ": no About box appeared"))
            return;
        F.Expect(!IsWindowEnabled(P.Main()), Context + ": the main dialog takes input while the box is open");
        F.Expect(Way.Close(hAbout), Context + ": the closing step failed");
        F.Expect(WaitUntil([&] { return !IsWindow(hAbout); }), Context + ": the box stayed open");
        F.Expect(WaitUntil([&] { return IsWindowEnabled(P.Main()) != 0; }), Context + ": the main dialog stayed disabled");
        F.Expect(P.ItemText(IDC_FWDPWR) == "100" && P.ItemText(IDC_REVPWR) == "4",
                 Context + ": the fields changed");
    }
    Click(P.Item(IDC_CLOSE));
    ExpectExitStatusZero(F, P, "the Close button");
}

/* No number is shown cut so that it reads as another. A result line wider
   than its field shows whole, in smaller letters; a level wider than its
   field ends in an ellipsis until the field has the focus, when End brings
   its last character into view. The texts themselves stay whole. */
void CheckCutNumbers(ProgramUnderTest &P, Findings &F)
{
    const struct {
        const char *lpForward, *lpReverse, *lpResult;
    } Lines[] = {
        {"1500", "1499.99", "Fwd: 1500.00  Rev: 1499.99  SWR is: 599998.00"},
        {"99999", "99998", "Fwd: 99999.00 Rev: 99998.00 SWR is: 399994.00"},
        {"1000", "999", "Fwd: 1000.00  Rev: 999.00   SWR is: 3998.00"},
        {"1.234e20", "4", "Fwd: 1.234e+20 Rev: 4.00     SWR is: 1.00"},
    };
    for (const auto &Line : Lines) {
        const std::string Context = std::string(Line.lpForward) + " and " + Line.lpReverse;
        Click(P.Item(IDC_FWDPWR));
        RetypeAll(P, IDC_FWDPWR, Line.lpForward);
        Click(P.Item(IDC_REVPWR));
        RetypeAll(P, IDC_REVPWR, Line.lpReverse);
        Click(P.Item(IDC_CALCULATE));
        if (ExpectItem(F, P, IDC_RESULT, Line.lpResult, Context))
            F.Expect(ShowsWhole(P.Item(IDC_RESULT)), Context + ": the result line is shown cut");
    }
    /* The last line left 1.234e+20 in the forward field, wider than it, and
       the focus on Calculate. */
    HWND hForward = P.Item(IDC_FWDPWR);
    F.Expect(ShowsEllipsisAtEnd(hForward), "1.234e+20 shows cut without an ellipsis");
    F.Expect(!ShowsEllipsisAtEnd(P.Item(IDC_REVPWR)), "4.00 shows an ellipsis");
    Click(hForward);
    PressKey(VK_END);
    F.Expect(WaitUntil([&] { return ShowsEnd(hForward) && !ShowsEllipsisAtEnd(hForward); }),
             "with the focus and the caret at its end, 1.234e+20 does not show its end");
    PressKey(VK_TAB);
    F.Expect(WaitUntil([&] { return ShowsEllipsisAtEnd(hForward); }), "1.234e+20 shows no ellipsis once the focus left");
    Click(P.Item(IDC_CLOSE));
    ExpectExitStatusZero(F, P, "the Close button");
}

/* A paste of any size is answered at once, and leaves what a short paste
   leaves: the characters that fit. */
void CheckLongPaste(ProgramUnderTest &P, Findings &F)
{
    auto Digits = [](size_t nCount) {
        std::string Text(nCount, '0');
        for (size_t i = 0; i < nCount; ++i)
            Text[i] = static_cast<char>('0' + i % 10);
        return Text;
    };
    std::string Short;
    if (!F.Expect(PasteText(Digits(100)), "the clipboard could not be had") ||
        !F.Expect(WaitUntil([&] { return !(Short = P.ItemText(IDC_FWDPWR)).empty(); }), "100 pasted digits did not arrive"))
        return;
    SetDlgItemTextA(P.Main(), IDC_FWDPWR, "");
    if (!F.Expect(PasteText(Digits(1 << 20)), "the clipboard could not be had"))
        return;
    /* The program is asked with a time limit: one busy with the paste does
       not answer, and the hang guard ends the wait. */
    const ULONGLONG Deadline = GetTickCount64() + STEP_TIMEOUT_MS;
    std::string Text;
    while (GetTickCount64() < Deadline && (!P.ReadItemText(IDC_FWDPWR, Text, STEP_TIMEOUT_MS) || Text.empty()))
        Sleep(20);
    if (!F.Expect(Text == Short, "a 1 MB paste left " + Quoted(Text) + " after " + std::to_string(STEP_TIMEOUT_MS) +
                                     " ms, where 100 digits leave " + Quoted(Short)))
        return;
    Click(P.Item(IDC_CLOSE));
    ExpectExitStatusZero(F, P, "the Close button");
}

/* A 32-bit program can use 4 GB on 64-bit Windows only when its header says
   it is large-address-aware. */
bool IsLargeAddressAware(const std::string &Exe)
{
    std::ifstream File(Exe, std::ios::binary);
    IMAGE_DOS_HEADER Dos{};
    DWORD dwSignature = 0;
    IMAGE_FILE_HEADER Header{};
    File.read(reinterpret_cast<char *>(&Dos), sizeof Dos);
    File.seekg(Dos.e_lfanew);
    File.read(reinterpret_cast<char *>(&dwSignature), sizeof dwSignature);
    File.read(reinterpret_cast<char *>(&Header), sizeof Header);
    return File && dwSignature == IMAGE_NT_SIGNATURE && (Header.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

/* The executable's own resources, read as data: the version resource says
   1.0.0 and Win32, and the manifest and both icons are there. This needs
   no run of the program, so it also checks a 32-bit executable on a 64-bit
   Wine. */
void CheckResources(const std::string &Exe, Findings &F)
{
    DWORD dwIgnored = 0;
    std::vector<char> Version(GetFileVersionInfoSizeA(Exe.c_str(), &dwIgnored));
    VS_FIXEDFILEINFO *lpFixed = nullptr;
    UINT nFixed = 0;
    if (F.Expect(!Version.empty() && GetFileVersionInfoA(Exe.c_str(), 0, Version.size(), Version.data()) &&
                     VerQueryValueA(Version.data(), "\\", reinterpret_cast<void **>(&lpFixed), &nFixed),
                 "no version resource")) {
        F.Expect(lpFixed->dwFileVersionMS == MAKELONG(0, 1) && lpFixed->dwFileVersionLS == 0,
                 "the file version is not 1.0.0.0");
        F.Expect(lpFixed->dwFileOS == VOS_NT_WINDOWS32, "the version resource does not say Win32");
        /* Task Manager names a program by its FileDescription. */
        const struct {
            const char *lpName, *lpValue;
        } Strings[] = {{"ProductVersion", "1.0.0"}, {"FileDescription", "Velmora SWR Calculator"}};
        for (const auto &String : Strings) {
            char *lpValue = nullptr;
            UINT nValue = 0;
            const std::string Path = std::string("\\StringFileInfo\\040904E4\\") + String.lpName;
            F.Expect(VerQueryValueA(Version.data(), Path.c_str(), reinterpret_cast<void **>(&lpValue), &nValue) &&
                         std::string(lpValue) == String.lpValue,
                     std::string("the ") + String.lpName + " is not " + Quoted(String.lpValue));
        }
    }
    F.Expect(IsLargeAddressAware(Exe), "the executable is not large-address-aware");
    HMODULE hImage = LoadLibraryExA(Exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!F.Expect(hImage != nullptr, "the executable cannot be read as data"))
        return;
    F.Expect(FindResourceA(hImage, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) != nullptr, "no application manifest");
    for (const char *lpName : {"ICON_1", "ICON_2"})
        F.Expect(FindResourceA(hImage, lpName, MAKEINTRESOURCEA(14)) != nullptr, std::string("no icon ") + lpName);
    for (const char *lpName : {"VELMORA", "SWR_ABOUT"})
        F.Expect(FindResourceA(hImage, lpName, MAKEINTRESOURCEA(5)) != nullptr, std::string("no dialog ") + lpName);
    FreeLibrary(hImage);
}

/* A check on a fresh run of the program, which it must end. */
template <void (*Steps)(ProgramUnderTest &, Findings &)> void OnARun(const std::string &Exe, Findings &F)
{
    ProgramUnderTest P;
    std::string Why;
    /* Started before its reason is read: the order of a call's arguments is the compiler's. */
    const bool bStarted = P.Start(Exe, Why);
    if (F.Expect(bStarted, Why))
        Steps(P, F);
}

struct Check {
    const char *lpName;
    void (*Run)(const std::string &Exe, Findings &);
};

const Check CHECKS[] = {
    {"resources", CheckResources},
    {"calculations", OnARun<CheckCalculations>},
    {"spin-arrows", OnARun<CheckSpinArrows>},
    {"keyboard", OnARun<CheckKeyboard>},
    {"change-notification", OnARun<CheckChangeNotification>},
    {"about-box", OnARun<CheckAboutBox>},
    {"cut-numbers", OnARun<CheckCutNumbers>},
    {"long-paste", OnARun<CheckLongPaste>},
    {"live-regions", OnARun<CheckLiveRegions>},
    {"accessible-names", OnARun<CheckAccessibleNames>},
    {"annotations", CheckAnnotations},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_driver <velmora.exe> [check...]\n");
        return 2;
    }
    const int nFailed = RunChecks(CHECKS, 2, argc, argv, [&](const Check &C, Findings &F) { C.Run(argv[1], F); });
    if (nFailed < 0)
        std::fprintf(stderr, "velmora_driver: no such check\n");
    return nFailed < 0 ? 2 : nFailed;
}
