// curses_terminal.h: the real terminal, through ncurses (wide-character build): drawing a Canvas, reading keys and clicks.
//
// It takes the terminal over (alternate screen, no echo, keypad and mouse
// reporting, bracketed paste where terminfo knows it) and gives it back
// exactly as found, however the process ends: a normal return, exit() from
// inside a dialog procedure, any signal that ends a process, a fault
// included, or the terminal going away (a hang-up, an error, or input at
// its end), which ends it as a hang-up does. Stopped (Ctrl+Z), it gives the
// terminal back too, and takes it over again when continued. Alt with a
// key arrives from most terminals as Escape followed by the key; the two
// are read as one when they come together. Characters are read as UTF-8
// by the layer's own decoder where the locale is UTF-8. Colours are left
// out when NO_COLOR is set and not empty. A terminal that cannot place the
// cursor is refused.
#ifndef WIN16_CURSES_TERMINAL_H
#define WIN16_CURSES_TERMINAL_H

#include "tty_terminal.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <utility>

struct screen;

namespace win16 {

class CursesTerminal : public Terminal {
public:
    /* The terminal on In and Out, of type lpType (nullptr: $TERM). */
    CursesTerminal(FILE *In, FILE *Out, const char *lpType = nullptr);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal &) = delete;
    CursesTerminal &operator=(const CursesTerminal &) = delete;

    /* False when the terminal could not be set up: an unknown type, or one
       that cannot place the cursor (dumb). */
    bool IsOpen() const { return lpScreen != nullptr; }

    int Rows() override;
    int Cols() override;
    void Present(const Canvas &Screen) override;
    WaitResult Wait(int nTimeoutMs) override;
    void Wake() override;

    /* Gives the terminal back as it was found; once is enough. */
    void Restore();
    /* Restores it however the process ends, from now on. */
    void RestoreOnExit();

private:
    void WriteRaw(const std::string &Sequence);
    void StartBracketedPaste();
    void PrepareEmergencyReset();
    bool ReadPasted(int nKind, wint_t Ch, WaitResult &Result);
    bool RaiseSignalOfKey(wint_t Ch);
    int NextInput(wint_t &Ch);
    int NextCodeSoon();
    std::optional<char32_t> RestOfCharacter(int nLead);
    void ReadInput(WaitResult &Result);
    void StartMouse();
    std::optional<wint_t> ReportChar();
    void ReadMouseReport(WaitResult &Result);
    void TakeSignals(WaitResult &Result);
    void Remeasure(WaitResult &Result);
    void Suspend(WaitResult &Result);
    bool InputHasEnded(const pollfd &Watched) const;
    [[noreturn]] void HangUp();
    short PairOf(int nForeground, int nBackground);

    struct screen *lpScreen = nullptr;
    int nInput = -1, nOutput = -1;
    int WakePipe[2] = {-1, -1};
    bool bRestored = false;
    bool bUtf8 = false;
    bool bColours = false;
    std::map<std::pair<int, int>, short> Pairs;
    termios SavedModes{};
    bool bModesSaved = false;
    std::string PasteOn, PasteOff;
    enum class MouseForm { None, Sgr, X10 };
    MouseForm Mouse = MouseForm::None;
    std::string MouseOn, MouseOff;
    bool bLeftDown = false;
    bool bInPaste = false;
    std::u32string PasteText;
};

} // namespace win16

#endif
