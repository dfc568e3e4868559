// fake_terminal.cpp: the scripted terminal and the events tests feed it.
#include "fake_terminal.h"

#include "driven_clock.h"
#include "run.h"

#include <gtest/gtest.h>

using namespace win16;

WaitResult FakeTerminal::Wait(int nTimeoutMs)
{
    Timeouts.push_back(nTimeoutMs);
    if (Script.empty()) {
        ADD_FAILURE() << "the backend waited for input and the script had none left";
        PostQuitMessage(-1);
        return WaitResult();
    }
    auto Next = Script.front();
    Script.pop_front();
    bInStep = true;
    nInsertAt = 0;
    WaitResult Result = Next();
    bInStep = false;
    /* A wait that times out has taken the time it was given. */
    if (Result.bTimedOut)
        AdvanceClock(nTimeoutMs);
    return Result;
}

void FakeTerminal::Add(ScriptStep Step)
{
    if (bInStep)
        Script.insert(Script.begin() + static_cast<std::ptrdiff_t>(nInsertAt++), std::move(Step));
    else
        Script.push_back(std::move(Step));
}

void FakeTerminal::Feed(const TermEvent &Event)
{
    Add([Event] { return WaitResult{{Event}, false}; });
}

void FakeTerminal::Feed(const std::vector<TermEvent> &Events)
{
    for (const TermEvent &Event : Events)
        Feed(Event);
}

void FakeTerminal::FeedTimeout()
{
    Add([] { return WaitResult{{}, true}; });
}

void FakeTerminal::Then(std::function<void()> Action)
{
    Add([Action] {
        Action();
        return WaitResult();
    });
}

void FakeTerminal::FeedFound(std::function<std::vector<TermEvent>()> Find)
{
    Add([Find] { return WaitResult{Find(), false}; });
}

void FakeTerminal::Reset()
{
    Script.clear();
    bInStep = false;
    Timeouts.clear();
    nRows = 24;
    nCols = 80;
}

TermEvent Key(WORD VirtualKey, bool bShift, bool bControl, bool bAlt) { return KeyEvent(VirtualKey, bShift, bControl, bAlt); }

/* A character typed, with the virtual key a US keyboard gives it. */
TermEvent Char(char Ch)
{
    TermEvent Event;
    Event.Char = static_cast<unsigned char>(Ch);
    if (Ch >= 'a' && Ch <= 'z')
        Event.VirtualKey = static_cast<WORD>(Ch - 'a' + 'A');
    else if (Ch >= '0' && Ch <= '9')
        Event.VirtualKey = static_cast<WORD>(Ch);
    else if (Ch == '.')
        Event.VirtualKey = 0xBE;
    else if (Ch == '-')
        Event.VirtualKey = 0xBD;
    else if (Ch == ' ')
        Event.VirtualKey = VK_SPACE;
    return Event;
}

std::vector<TermEvent> Chars(const char *lpText)
{
    std::vector<TermEvent> Events;
    for (const char *p = lpText; *p; ++p)
        Events.push_back(Char(*p));
    return Events;
}

TermEvent MouseDown(int Row, int Col)
{
    TermEvent Event;
    Event.What = TermEvent::Kind::MouseDown;
    Event.Row = Row;
    Event.Col = Col;
    return Event;
}

TermEvent MouseUp(int Row, int Col)
{
    TermEvent Event = MouseDown(Row, Col);
    Event.What = TermEvent::Kind::MouseUp;
    return Event;
}

std::vector<TermEvent> Click(int Row, int Col) { return {MouseDown(Row, Col), MouseUp(Row, Col)}; }

TermEvent Resized()
{
    TermEvent Event;
    Event.What = TermEvent::Kind::Resize;
    return Event;
}
