// curses_terminal_test.cpp: the real ncurses terminal on a pseudo-terminal: keys, characters and clicks decoded, cells drawn, colour or none, waking, resizing, stopping, giving the terminal back.
#include "curses_terminal.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <termios.h>
#include <unistd.h>

using win16::CellStyle;
using win16::CursesTerminal;
using win16::TermEvent;

namespace {

/* A pseudo-terminal of 24 rows by 80 columns: the program's side as FILE
   streams, the other side to type into and read the screen's bytes from. */
struct Pty {
    int nMaster = -1, nSlave = -1;
    FILE *lpIn = nullptr, *lpOut = nullptr;

    Pty()
    {
        winsize Size{24, 80, 0, 0};
        if (openpty(&nMaster, &nSlave, nullptr, nullptr, &Size) != 0)
            return;
        fcntl(nMaster, F_SETFL, O_NONBLOCK);
        lpIn = fdopen(dup(nSlave), "r");
        lpOut = fdopen(dup(nSlave), "w");
    }
    ~Pty()
    {
        if (lpIn)
            fclose(lpIn);
        if (lpOut)
            fclose(lpOut);
        close(nSlave);
        close(nMaster);
    }
    void Type(const std::string &Bytes) const { ASSERT_EQ(static_cast<ssize_t>(Bytes.size()), write(nMaster, Bytes.data(), Bytes.size())); }
    /* What the program has written so far. */
    std::string Output() const
    {
        std::string All;
        char Buffer[4096];
        ssize_t nRead;
        while ((nRead = read(nMaster, Buffer, sizeof Buffer)) > 0)
            All.append(Buffer, static_cast<size_t>(nRead));
        return All;
    }
};

/* Waits until the terminal reports something. */
std::vector<TermEvent> NextEvents(CursesTerminal &Terminal)
{
    for (;;) {
        win16::WaitResult Result = Terminal.Wait(-1);
        if (!Result.Events.empty())
            return Result.Events;
    }
}

struct KeyCase {
    const char *lpName;
    std::string Bytes;
    WORD VirtualKey;
    bool bShift, bControl, bAlt;
    char32_t Char;
};

TEST(CursesTerminalTest, KeysArriveAsVirtualKeysWithTheirModifiers)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    const KeyCase Cases[] = {
        {"a letter", "a", 'A', false, false, false, U'a'},
        {"a capital", "A", 'A', true, false, false, U'A'},
        {"a digit", "7", '7', false, false, false, U'7'},
        {"a point", ".", 0xBE, false, false, false, U'.'},
        {"Tab", "\t", VK_TAB, false, false, false, 0},
        {"Shift+Tab", "\x1b[Z", VK_TAB, true, false, false, 0},
        {"Enter", "\r", VK_RETURN, false, false, false, 0},
        {"Backspace", "\x7f", VK_BACK, false, false, false, 0},
        {"Delete", "\x1b[3~", VK_DELETE, false, false, false, 0},
        {"Home", "\x1bOH", VK_HOME, false, false, false, 0},
        {"End", "\x1bOF", VK_END, false, false, false, 0},
        {"Left", "\x1bOD", VK_LEFT, false, false, false, 0},
        {"Right", "\x1bOC", VK_RIGHT, false, false, false, 0},
        {"F10", "\x1b[21~", VK_F10, false, false, false, 0},
        {"Alt+F4", "\x1b[1;3S", VK_F4, false, false, true, 0},
        {"Alt+h as Escape then h", "\x1bh", 'H', false, false, true, 0},
        {"Escape alone", "\x1b", VK_ESCAPE, false, false, false, 0},
        {"Control+A", "\x01", 'A', false, true, false, 0},
    };
    for (const KeyCase &Case : Cases) {
        Line.Type(Case.Bytes);
        std::vector<TermEvent> Events = NextEvents(Terminal);
        ASSERT_EQ(1u, Events.size()) << Case.lpName;
        const TermEvent &E = Events[0];
        EXPECT_EQ(TermEvent::Kind::Key, E.What) << Case.lpName;
        EXPECT_EQ(Case.VirtualKey, E.VirtualKey) << Case.lpName;
        EXPECT_EQ(Case.bShift, E.bShift) << Case.lpName;
        EXPECT_EQ(Case.bControl, E.bControl) << Case.lpName;
        EXPECT_EQ(Case.bAlt, E.bAlt) << Case.lpName;
        EXPECT_EQ(Case.Char, E.Char) << Case.lpName;
    }
}

/* In a UTF-8 locale a character is taken only when well formed and at most
   four bytes long, as the layer decodes UTF-8 everywhere else; anything
   else is dropped, never typed, and the key after it still comes. */
TEST(CursesTerminalTest, OnlyWellFormedUtf8IsTyped)
{
    const std::string Saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    const struct {
        const char *lpName;
        std::string Bytes;
        std::u32string Typed;
    } Cases[] = {
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"the obsolete six-byte form", "\xFC\xA1\xA1\xA1\xA1\xA1", U""},
        {"the obsolete five-byte form", "\xF8\x88\x80\x80\x80", U""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U""},
        {"a surrogate", "\xED\xA0\x80", U""},
        {"an overlong slash", "\xC0\xAF", U""},
        {"a stray continuation byte", "\x80", U""},
        {"a sequence cut short", "\xE2\x82", U""},
    };
    for (const auto &Case : Cases) {
        Pty Line;
        CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
        ASSERT_TRUE(Terminal.IsOpen()) << Case.lpName;
        Line.Type(Case.Bytes + "a");
        /* Until the 'a' comes, or nothing has come for a while. */
        std::u32string Typed;
        for (bool bQuiet = false; !bQuiet && (Typed.empty() || Typed.back() != U'a');) {
            win16::WaitResult Result = Terminal.Wait(1000);
            for (const TermEvent &Event : Result.Events)
                Typed += Event.Char;
            bQuiet = Result.bTimedOut;
        }
        EXPECT_EQ(Case.Typed + U"a", Typed) << Case.lpName;
    }
    std::setlocale(LC_CTYPE, Saved.c_str());
}

/* A terminal that marks pastes sends one as a single text, line breaks and
   all; outside the marks, keys are keys again. */
TEST(CursesTerminalTest, ABracketedPasteArrivesAsOneText)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    EXPECT_NE(std::string::npos, Line.Output().find("\x1b[?2004h")) << "bracketed paste asked for";
    Line.Type("\x1b[200~12\n\x1b" "34\x03\x1a\x1c\x1b[201~a");
    std::vector<TermEvent> Events;
    while (Events.size() < 2) {
        std::vector<TermEvent> More = NextEvents(Terminal);
        Events.insert(Events.end(), More.begin(), More.end());
    }
    ASSERT_EQ(2u, Events.size());
    EXPECT_EQ(TermEvent::Kind::Paste, Events[0].What);
    EXPECT_EQ(U"12\n\x1b" U"34\x03\x1a\x1c", Events[0].Text) << "control characters pasted signal nothing";
    EXPECT_EQ(TermEvent::Kind::Key, Events[1].What);
    EXPECT_EQ(U'a', Events[1].Char);
    Terminal.Restore();
    EXPECT_NE(std::string::npos, Line.Output().find("\x1b[?2004l")) << "and given up again";
}

/* A long paste keeps only its start, and a flood of keys comes a bounded
   batch at a time, so neither fills memory. */
TEST(CursesTerminalTest, FloodsAreReadInBoundedAmounts)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    std::thread Writer([&] {
        std::string Paste = "\x1b[200~" + std::string(200000, '7') + "\x1b[201~";
        for (size_t nDone = 0; nDone < Paste.size();) {
            ssize_t nWritten = write(Line.nMaster, Paste.data() + nDone, Paste.size() - nDone);
            if (nWritten > 0) {
                nDone += static_cast<size_t>(nWritten);
                continue;
            }
            /* The line is full until the terminal reads some: wait for room. */
            pollfd Room{Line.nMaster, POLLOUT, 0};
            poll(&Room, 1, -1);
        }
    });
    std::vector<TermEvent> Events = NextEvents(Terminal);
    Writer.join();
    ASSERT_EQ(1u, Events.size());
    EXPECT_EQ(TermEvent::Kind::Paste, Events[0].What);
    EXPECT_EQ(std::u32string(4096, U'7'), Events[0].Text);

    Line.Type(std::string(1000, '8'));
    size_t nMost = 0, nAll = 0;
    while (nAll < 1000) {
        std::vector<TermEvent> Batch = NextEvents(Terminal);
        nMost = std::max(nMost, Batch.size());
        nAll += Batch.size();
    }
    EXPECT_EQ(1000u, nAll);
    EXPECT_LE(nMost, 256u);
}

/* Without cursor addressing the dialog cannot be drawn: such a terminal is
   refused before anything is written to it. */
TEST(CursesTerminalTest, ATerminalThatCannotPlaceTheCursorIsRefused)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "dumb");
    EXPECT_FALSE(Terminal.IsOpen());
    CursesTerminal Known(Line.lpIn, Line.lpOut, "vt100");
    EXPECT_TRUE(Known.IsOpen());
}

/* A click comes as the left button going down and up on a cell, from
   xterm's SGR report (button, column and row from 1) as from the older
   X10 one (three bytes after ESC [ M, each plus 32; a release names no
   button), whichever the terminal's description says it sends. */
TEST(CursesTerminalTest, ClicksArriveAsButtonDownAndUpOnACell)
{
    const struct {
        const char *lpType;
        std::string Down, Up;
    } Cases[] = {
        {"xterm", "\x1b[<0;11;6M", "\x1b[<0;11;6m"},
        {"screen", "\x1b[M +&", "\x1b[M#+&"},
    };
    for (const auto &Case : Cases) {
        Pty Line;
        CursesTerminal Terminal(Line.lpIn, Line.lpOut, Case.lpType);
        ASSERT_TRUE(Terminal.IsOpen()) << Case.lpType;
        Line.Type(Case.Down);
        std::vector<TermEvent> Down = NextEvents(Terminal);
        Line.Type(Case.Up);
        std::vector<TermEvent> Up = NextEvents(Terminal);
        ASSERT_EQ(1u, Down.size()) << Case.lpType;
        ASSERT_EQ(1u, Up.size()) << Case.lpType;
        EXPECT_EQ(TermEvent::Kind::MouseDown, Down[0].What) << Case.lpType;
        EXPECT_EQ(TermEvent::Kind::MouseUp, Up[0].What) << Case.lpType;
        for (const TermEvent &Click : {Down[0], Up[0]}) {
            EXPECT_EQ(5, Click.Row) << Case.lpType;
            EXPECT_EQ(10, Click.Col) << Case.lpType;
        }
    }
}

/* A report cut short is dropped after the wait for an Escape sequence's
   rest, and what follows is read as keys again. */
TEST(CursesTerminalTest, AMouseReportCutShortHoldsNothingUp)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    Line.Type("\x1b[<0;11");
    win16::WaitResult Cut = Terminal.Wait(200);
    EXPECT_TRUE(Cut.Events.empty());
    Line.Type("a");
    std::vector<TermEvent> After = NextEvents(Terminal);
    ASSERT_EQ(1u, After.size());
    EXPECT_EQ(U'a', After[0].Char);

    Line.Type("\x1b[<0;11x");
    std::vector<TermEvent> Broken = NextEvents(Terminal);
    ASSERT_EQ(1u, Broken.size());
    EXPECT_EQ(U'x', Broken[0].Char) << "the character that broke the report is a key";
}

TEST(CursesTerminalTest, CellsAreDrawnWithTheirLooksAndTheCursorWhereAsked)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    struct {
        CellStyle Style;
        attr_t Expected;
    } Looks[] = {
        {CellStyle::Normal, 0},
        {CellStyle::ActiveCaption, A_REVERSE | A_BOLD},
        {CellStyle::FocusedButton, A_REVERSE | A_BOLD},
        {CellStyle::Selection, A_REVERSE},
        {CellStyle::MenuSelected, A_REVERSE},
        {CellStyle::Disabled, A_DIM},
    };
    win16::Canvas Screen;
    Screen.Resize(24, 80);
    for (size_t i = 0; i < std::size(Looks); ++i)
        Screen.Put(2, static_cast<int>(i), U'H', Looks[i].Style);
    /* The test runs in the C locale: a frame corner is the terminal's own
       line-drawing character. */
    Screen.Put(4, 0, U'\u250C', CellStyle::Frame);
    Screen.Cursor = {6, 9, true};
    Terminal.Present(Screen);
    for (size_t i = 0; i < std::size(Looks); ++i) {
        cchar_t Drawn;
        ASSERT_EQ(OK, mvin_wch(2, static_cast<int>(i), &Drawn));
        wchar_t Chars[CCHARW_MAX + 1] = {};
        attr_t Attributes = 0;
        short nPair = 0;
        getcchar(&Drawn, Chars, &Attributes, &nPair, nullptr);
        EXPECT_EQ(L'H', Chars[0]) << i;
        EXPECT_EQ(Looks[i].Expected, Attributes & (A_REVERSE | A_BOLD | A_DIM)) << i;
    }
    cchar_t Corner;
    ASSERT_EQ(OK, mvin_wch(4, 0, &Corner));
    wchar_t Chars[CCHARW_MAX + 1] = {};
    attr_t Attributes = 0;
    short nPair = 0;
    getcchar(&Corner, Chars, &Attributes, &nPair, nullptr);
    EXPECT_TRUE(Attributes & A_ALTCHARSET);
    Terminal.Present(Screen);
    EXPECT_EQ(6, getcury(stdscr));
    EXPECT_EQ(9, getcurx(stdscr));
    EXPECT_NE(std::string::npos, Line.Output().find("\x1b[?1049h")) << "the alternate screen";
}

/* NO_COLOR set and not empty leaves colour out: a field is underlined and
   an icon's cells plain, instead of coloured. */
TEST(CursesTerminalTest, NoColourAsksForAttributesAlone)
{
    const struct {
        const char *lpNoColour; /* nullptr: not set */
        bool bColours;
    } Cases[] = {{nullptr, true}, {"", true}, {"1", false}};
    for (const auto &Case : Cases) {
        const std::string Name = Case.lpNoColour ? std::string("NO_COLOR=") + Case.lpNoColour : "NO_COLOR unset";
        if (Case.lpNoColour)
            setenv("NO_COLOR", Case.lpNoColour, 1);
        else
            unsetenv("NO_COLOR");
        Pty Line;
        CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
        ASSERT_TRUE(Terminal.IsOpen()) << Name;
        win16::Canvas Screen;
        Screen.Resize(24, 80);
        Screen.Put(0, 0, U'1', CellStyle::Field);
        Screen.Put(0, 1, U'#', CellStyle::Picture);
        Screen.At(0, 1)->Foreground = COLOR_RED;
        Terminal.Present(Screen);
        for (int nCol : {0, 1}) {
            cchar_t Drawn;
            ASSERT_EQ(OK, mvin_wch(0, nCol, &Drawn)) << Name;
            wchar_t Chars[CCHARW_MAX + 1] = {};
            attr_t Attributes = 0;
            short nPair = 0;
            getcchar(&Drawn, Chars, &Attributes, &nPair, nullptr);
            EXPECT_EQ(Case.bColours, nPair != 0) << Name << ", column " << nCol;
            if (nCol == 0) {
                EXPECT_EQ(!Case.bColours, (Attributes & A_UNDERLINE) != 0) << Name << ": the field";
            }
        }
    }
    unsetenv("NO_COLOR");
}

TEST(CursesTerminalTest, WakeEndsAWaitAndATimeoutIsReported)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    Terminal.Wake();
    win16::WaitResult Woken = Terminal.Wait(-1);
    EXPECT_TRUE(Woken.Events.empty());
    EXPECT_FALSE(Woken.bTimedOut);
    win16::WaitResult Idle = Terminal.Wait(0);
    EXPECT_TRUE(Idle.bTimedOut);
}

TEST(CursesTerminalTest, AResizedTerminalIsMeasuredAndReported)
{
    Pty Line;
    CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
    ASSERT_TRUE(Terminal.IsOpen());
    Terminal.RestoreOnExit();
    winsize Size{30, 100, 0, 0};
    ASSERT_EQ(0, ioctl(Line.nSlave, TIOCSWINSZ, &Size));
    /* The kernel signals the terminal's own processes; this one is not. */
    raise(SIGWINCH);
    std::vector<TermEvent> Events = NextEvents(Terminal);
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(TermEvent::Kind::Resize, Events[0].What);
    EXPECT_EQ(30, Terminal.Rows());
    EXPECT_EQ(100, Terminal.Cols());
    Terminal.Restore();
}

/* Waits up to nSeconds for a child to end; its wait status, or -1 (and
   the child killed) when it did not. */
int StatusWithin(pid_t nChild, int nSeconds)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    int nStatus = 0;
    while (waitpid(nChild, &nStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(nChild, SIGKILL);
            waitpid(nChild, &nStatus, 0);
            return -1;
        }
        usleep(10000);
    }
    return nStatus;
}

/* A terminal that goes away without a hang-up signal (its window closed
   after setsid, or input at its end) ends the program as a hang-up would,
   instead of waking it for ever. */
TEST(CursesTerminalTest, ATerminalThatHasGoneEndsTheProgramAsAHangUp)
{
    enum class Gone { Closed, InputEnded };
    const struct {
        const char *lpName;
        Gone How;
    } Cases[] = {
        {"its other side closed", Gone::Closed},
        {"its input at an end", Gone::InputEnded},
    };
    for (const auto &Case : Cases) {
        Pty Line;
        FILE *lpEmpty = tmpfile();
        ASSERT_TRUE(lpEmpty);
        int Ready[2];
        ASSERT_EQ(0, pipe(Ready));
        pid_t nChild = fork();
        if (nChild == 0) {
            close(Ready[0]);
            close(Line.nMaster);
            CursesTerminal Terminal(Case.How == Gone::InputEnded ? lpEmpty : Line.lpIn, Line.lpOut, "xterm");
            (void)!write(Ready[1], "r", 1);
            for (;;)
                Terminal.Wait(-1);
        }
        close(Ready[1]);
        char Byte;
        (void)!read(Ready[0], &Byte, 1);
        close(Ready[0]);
        fclose(lpEmpty);
        if (Case.How == Gone::Closed) {
            close(Line.nMaster);
            Line.nMaster = -1;
        }
        int nStatus = StatusWithin(nChild, 10);
        EXPECT_TRUE(nStatus != -1 && WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGHUP)
            << Case.lpName << ": it did not end as a hang-up ends it (status " << nStatus << ")";
    }
}

/* Everything read from the pty until it shows all of Wanted, or a few
   seconds have passed. */
std::string OutputShowing(const Pty &Line, std::initializer_list<std::string> Wanted)
{
    std::string All;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        All += Line.Output();
        bool bAll = true;
        for (const std::string &Part : Wanted)
            bAll = bAll && All.find(Part) != std::string::npos;
        if (bAll || std::chrono::steady_clock::now() > Deadline)
            return All;
        pollfd More{Line.nMaster, POLLIN, 0};
        poll(&More, 1, 100);
    }
}

/* Stopped by Ctrl+Z (or SIGTSTP), the program leaves the shell a terminal
   as it found it: no mouse reports, no paste marks, the normal screen; at
   SIGCONT every mode it uses is on again. */
TEST(CursesTerminalTest, StoppedItGivesTheTerminalBackAndTakesItAgainWhenContinued)
{
    const std::string MouseOn = "\x1b[?1006;1000h", MouseOff = "\x1b[?1006;1000l";
    const std::string PasteOn = "\x1b[?2004h", PasteOff = "\x1b[?2004l";
    const std::string Alternate = "\x1b[?1049h", Normal = "\x1b[?1049l";
    const struct {
        const char *lpName;
        const char *lpTyped; /* nullptr: SIGTSTP sent */
    } Cases[] = {{"Ctrl+Z typed", "\x1a"}, {"SIGTSTP sent", nullptr}};
    for (const auto &Case : Cases) {
        Pty Line;
        int Ready[2];
        ASSERT_EQ(0, pipe(Ready));
        pid_t nChild = fork();
        if (nChild == 0) {
            /* A process group of its own, as a shell gives a job: a stop
               in an orphaned one would be ignored. */
            setpgid(0, 0);
            close(Ready[0]);
            CursesTerminal Terminal(Line.lpIn, Line.lpOut, "xterm");
            Terminal.RestoreOnExit();
            (void)!write(Ready[1], "r", 1);
            for (;;)
                Terminal.Wait(-1);
        }
        close(Ready[1]);
        char Byte;
        (void)!read(Ready[0], &Byte, 1);
        close(Ready[0]);
        Line.Output();
        if (Case.lpTyped)
            Line.Type(Case.lpTyped);
        int nStatus = 0;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(nChild, &nStatus, WUNTRACED | WNOHANG) == 0 && std::chrono::steady_clock::now() < Deadline) {
            /* ncurses ignores a stop while it updates the screen: it is
               sent until one is taken. */
            if (!Case.lpTyped)
                kill(nChild, SIGTSTP);
            usleep(20000);
        }
        if (!WIFSTOPPED(nStatus)) {
            kill(nChild, SIGKILL);
            waitpid(nChild, &nStatus, 0);
        }
        ASSERT_TRUE(WIFSTOPPED(nStatus)) << Case.lpName;
        const std::string Stopping = Line.Output();
        EXPECT_NE(std::string::npos, Stopping.find(MouseOff)) << Case.lpName << ": mouse reports off";
        EXPECT_NE(std::string::npos, Stopping.find(PasteOff)) << Case.lpName << ": paste marks off";
        EXPECT_NE(std::string::npos, Stopping.find(Normal)) << Case.lpName << ": the normal screen";
        kill(nChild, SIGCONT);
        const std::string Continuing = OutputShowing(Line, {MouseOn, PasteOn, Alternate});
        EXPECT_NE(std::string::npos, Continuing.find(MouseOn)) << Case.lpName << ": mouse reports on again";
        EXPECT_NE(std::string::npos, Continuing.find(PasteOn)) << Case.lpName << ": paste marks on again";
        EXPECT_NE(std::string::npos, Continuing.find(Alternate)) << Case.lpName << ": the dialog's screen again";
        kill(nChild, SIGTERM);
        waitpid(nChild, &nStatus, 0);
    }
}

/* How a process with the terminal ends. */
enum class Ending { Return, Exit, Signal, Typed };

struct EndingCase {
    const char *lpName;
    Ending How;
    int nSignal; /* 0: exits with status 0 */
    const char *lpTyped = nullptr; /* for Typed: the key that signals */
};

/* Runs a process that takes the terminal on a pty and ends as told; returns
   its wait status, with what it wrote and the pty's modes before and after. */
int RunChild(Ending How, int nSignal, const char *lpTyped, std::string &Output, termios &Before, termios &After)
{
    Pty Line;
    tcgetattr(Line.nSlave, &Before);
    int Ready[2];
    if (pipe(Ready) != 0)
        return -1;
    pid_t nChild = fork();
    if (nChild == 0) {
        close(Ready[0]);
        auto *lpTerminal = new CursesTerminal(Line.lpIn, Line.lpOut, "xterm");
        lpTerminal->RestoreOnExit();
        if (How == Ending::Return) {
            delete lpTerminal;
            _exit(0);
        }
        if (How == Ending::Exit)
            std::exit(0);
        (void)!write(Ready[1], "r", 1);
        for (;;)
            lpTerminal->Wait(-1);
    }
    close(Ready[1]);
    char Byte;
    if (How == Ending::Typed) {
        (void)!read(Ready[0], &Byte, 1);
        Line.Type(lpTyped);
    } else if (nSignal) {
        (void)!read(Ready[0], &Byte, 1);
        kill(nChild, nSignal);
    }
    close(Ready[0]);
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    Output = Line.Output();
    tcgetattr(Line.nSlave, &After);
    return nStatus;
}

TEST(CursesTerminalTest, TheTerminalIsGivenBackHoweverTheProcessEnds)
{
    const EndingCase Cases[] = {
        {"the terminal closed", Ending::Return, 0},
        {"exit(0) from inside", Ending::Exit, 0},
        {"SIGTERM", Ending::Signal, SIGTERM},
        {"SIGINT", Ending::Signal, SIGINT},
        {"SIGHUP", Ending::Signal, SIGHUP},
        {"SIGQUIT (Ctrl+\\)", Ending::Signal, SIGQUIT},
        {"SIGUSR1", Ending::Signal, SIGUSR1},
        {"SIGABRT", Ending::Signal, SIGABRT},
        {"SIGSEGV", Ending::Signal, SIGSEGV},
        {"SIGFPE", Ending::Signal, SIGFPE},
        {"Control+C typed", Ending::Typed, SIGINT, "\x03"},
        {"Control+\\ typed", Ending::Typed, SIGQUIT, "\x1c"},
    };
    for (const EndingCase &Case : Cases) {
        std::string Output;
        termios Before{}, After{};
        int nStatus = RunChild(Case.How, Case.nSignal, Case.lpTyped, Output, Before, After);
        if (Case.nSignal) {
            ASSERT_TRUE(WIFSIGNALED(nStatus)) << Case.lpName;
            EXPECT_EQ(Case.nSignal, WTERMSIG(nStatus)) << Case.lpName << ": it ends as the signal would";
        } else {
            ASSERT_TRUE(WIFEXITED(nStatus)) << Case.lpName;
            EXPECT_EQ(0, WEXITSTATUS(nStatus)) << Case.lpName;
        }
        size_t nEntered = Output.rfind("\x1b[?1049h");
        ASSERT_NE(std::string::npos, nEntered) << Case.lpName;
        std::string Leaving = Output.substr(nEntered);
        EXPECT_NE(std::string::npos, Leaving.find("\x1b[?1049l")) << Case.lpName << ": the alternate screen left";
        EXPECT_NE(std::string::npos, Leaving.find("\x1b[?1006;1000l")) << Case.lpName << ": mouse reports off";
        EXPECT_NE(std::string::npos, Leaving.find("\x1b[?25h")) << Case.lpName << ": the cursor shown";
        EXPECT_NE(std::string::npos, Leaving.find("\x1b[?1l")) << Case.lpName << ": keypad mode off";
        EXPECT_NE(std::string::npos, Leaving.find("\x1b[?2004l")) << Case.lpName << ": bracketed paste off";
        EXPECT_EQ(Before.c_lflag, After.c_lflag) << Case.lpName << ": echo and line editing back";
        EXPECT_EQ(Before.c_iflag, After.c_iflag) << Case.lpName;
        EXPECT_EQ(Before.c_oflag, After.c_oflag) << Case.lpName;
    }
}

} // namespace
