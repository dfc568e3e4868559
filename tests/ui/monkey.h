// monkey.h: random keys, clicks and menu commands played into the running program, each followed by checks of what it promises.
//
// The monkey is a tick function for RunProgramTicking: on each turn of the
// loop it waits until the program has taken everything the last input
// caused, checks the screen against what that input must have done, and
// plays the next input. It never clicks Close, never chooses File > Exit
// and never presses a key that would end the program (Enter or Space on
// Close or in the File menu); after its inputs it closes any open menu and
// the About box, then closes the main dialog from the window manager. A
// failed check ends the run; its message names the seed, the input and the
// inputs before it, so that the run can be replayed.
#ifndef MONKEY_H
#define MONKEY_H

#include <cstdint>
#include <memory>
#include <string>

/* What a run went through, to show that the monkey reached every part. */
struct MonkeyTally {
    int nInputs = 0;
    int nCalculations = 0;
    int nRatios = 0;          /* calculations that gave a ratio */
    int nExponentLevels = 0;  /* levels written in exponent form */
    int nSteps = 0;        /* spin arrow clicks that reached the program */
    int nHolds = 0;        /* held arrows */
    int nRepeats = 0;      /* steps a held arrow took after its first */
    int nTypedChanges = 0; /* keys that changed a field */
    int nMenusOpened = 0;
    int nAboutOpened = 0;
    int nAboutClosed = 0;

    std::string Summary() const;
};

class Monkey {
public:
    Monkey(std::uint32_t Seed, int nInputs);
    ~Monkey();

    /* One turn of the loop; false once the main dialog has been closed. */
    bool Tick();

    bool Failed() const;
    const MonkeyTally &Tally() const;

private:
    struct Run;
    std::unique_ptr<Run> lpRun;
};

#endif
