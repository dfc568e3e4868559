// driver.h: one backend as the layer's tests drive it: keys, clicks, the menu, the loop and the clock.
#ifndef TEST_DRIVER_H
#define TEST_DRIVER_H

#include "backend.h"
#include "win16.h"

#include "key_press.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

/* Each backend takes input its own way (Qt events, a terminal's reports,
   a page's events); a driver gives it the same input, so that one test
   states each rule once and every backend must keep it. Every input runs
   the loop after it, unless it is given while a modal loop waits
   (WhenWaiting), which then takes it. */
class Driver {
public:
    virtual ~Driver() = default;
    virtual const char *Name() const = 0;
    /* The backend the tests run on, the one of its kind in the test
       program; each driver gives it as its own type. */
    virtual win16::Backend &Backend() = 0;
    /* Before each test: no input left over. */
    virtual void Reset() = 0;
    /* A dialog just shown takes the keyboard, as a window manager gives it. */
    virtual void Activate(HWND hDlg) = 0;

    /* A key pressed and released where the keyboard is: the focused
       control, an open menu or a message box. */
    virtual void Press(WORD VirtualKey, unsigned Modifiers = NO_MODIFIER) = 0;
    /* Keys pressed one after another. */
    void Press(const std::vector<KeyPress> &Keys);
    /* Characters typed where the keyboard is. */
    virtual void Type(const char *lpText) = 0;
    /* Text pasted where the keyboard is, as the desktop, the page or the
       terminal hands a paste over: UTF-8, or the UTF-16 units a desktop's
       or a page's clipboard holds, where a lone surrogate may be. */
    void Paste(const std::string &Utf8);
    virtual void PasteUnits(const std::u16string &Units) = 0;
    /* Characters typed and reported to the layer's queue, the loop not run. */
    virtual void Report(const char *lpText) = 0;
    /* A click on a control's face. */
    virtual void Click(HWND hCtl) = 0;
    /* The mouse pressed on a part of a scroll bar, and let go there. */
    virtual void PressPart(HWND hBar, win16::ScrollPart Part) = 0;
    virtual void ReleasePart(HWND hBar, win16::ScrollPart Part) = 0;
    /* The thumb taken and dropped a third of the way further down. */
    virtual void DragThumb(HWND hBar) = 0;
    /* The frame's close: the window manager's button, the close mark. */
    virtual void CloseFromFrame(HWND hDlg) = 0;
    /* A click on a title of the menu bar. */
    virtual void ClickMenuTitle(HWND hDlg, int nTitle) = 0;
    /* The menu as open now: the highlighted title, then the highlighted
       item of each open pop-up (-1: none); empty when the menu is closed. */
    virtual std::vector<int> OpenMenuPath(HWND hDlg) = 0;
    /* Runs Action once a modal loop (DialogBox, MessageBox, the program's
       own) waits for input; its input goes to that loop. Input and actions
       given inside an action come next, before those given after it. */
    virtual void WhenWaiting(std::function<void()> Action) = 0;
    /* Runs the program's side of the loop (DispatchQueued), with the
       backend's input taken in between, until nothing is left. The quit
       code, or -1. */
    virtual int Pump(HWND hDlg) = 0;

    /* Time passes while the loop runs, on the layer's driven clock. */
    void Wait(HWND hDlg, int nMs);
};

/* A case's parameter prints as its backend's name (in the list of cases and
   in a failure's report), not as an address that changes with every build. */
inline void PrintTo(Driver *lpDriver, std::ostream *lpOut) { *lpOut << lpDriver->Name(); }

/* The program's side of the loop: every queued message through
   IsDialogMessage for hDlg, or for the dialog it is for when hDlg is 0,
   else translated and dispatched. The quit code, or -1. */
int DispatchQueued(HWND hDlg);

/* A driver whose backend takes its input from a script, one step a wait
   (the scripted terminal, the scripted page): the loop runs until the
   script is used up, and input given while a modal loop waits is left for
   that loop. */
class ScriptedDriver : public Driver {
public:
    void WhenWaiting(std::function<void()> Action) override;
    int Pump(HWND hDlg) override;

protected:
    /* A step of the script that runs Action when the backend waits. */
    virtual void Then(std::function<void()> Action) = 0;
    virtual bool ScriptDone() = 0;
    /* After input was scripted: the loop runs now, unless a modal loop
       waits and takes it. */
    void RunLoopUnlessWaiting();

private:
    int nWaiting = 0;
};

#endif
