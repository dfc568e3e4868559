// fake_terminal.h: a scripted terminal for the terminal backend's tests, and the events as a terminal reports them.
#ifndef FAKE_TERMINAL_H
#define FAKE_TERMINAL_H

#include "tty_terminal.h"

#include <deque>
#include <functional>
#include <vector>

/* Each Wait takes the next step of the script: the events it gives, a
   timeout, or something to do while the program waits (a check, or more
   steps, which then come next, before the rest of the script). A wait with
   the script used up fails the test and posts the quit message, so that
   no loop waits for ever. */
class FakeTerminal : public win16::Terminal {
public:
    int Rows() override { return nRows; }
    int Cols() override { return nCols; }
    void Present(const win16::Canvas &Screen) override { Shown = Screen; }
    win16::WaitResult Wait(int nTimeoutMs) override;
    void Wake() override { ++nWakes; }

    void Feed(const win16::TermEvent &Event);
    void Feed(const std::vector<win16::TermEvent> &Events);
    void FeedTimeout();
    void Then(std::function<void()> Action);
    /* Events found only when their turn comes (where a click goes, as
       drawn then). */
    void FeedFound(std::function<std::vector<win16::TermEvent>()> Find);
    bool ScriptDone() const { return Script.empty(); }
    void Reset();

    int nRows = 24, nCols = 80;
    win16::Canvas Shown;
    int nWakes = 0;
    /* The timeouts the backend asked for, in order. */
    std::vector<int> Timeouts;

private:
    using ScriptStep = std::function<win16::WaitResult()>;
    void Add(ScriptStep Step);

    std::deque<ScriptStep> Script;
    /* While a step runs, where the steps it adds go: right after it. */
    size_t nInsertAt = 0;
    bool bInStep = false;
};

/* Events as the terminal reports them. */
win16::TermEvent Key(WORD VirtualKey, bool bShift = false, bool bControl = false, bool bAlt = false);
win16::TermEvent Char(char Ch);
std::vector<win16::TermEvent> Chars(const char *lpText);
win16::TermEvent MouseDown(int Row, int Col);
win16::TermEvent MouseUp(int Row, int Col);
std::vector<win16::TermEvent> Click(int Row, int Col);
win16::TermEvent Resized();

#endif
