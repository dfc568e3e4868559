// program_driver.h: runs the real WinMain on the offscreen platform and plays a user's steps into it.
#ifndef PROGRAM_DRIVER_H
#define PROGRAM_DRIVER_H

#include "win16.h"

#include <QString>
#include <Qt>

#include <functional>
#include <string>
#include <vector>

class QWidget;

using Step = std::function<void()>;

/* Runs WinMain with nCmdShow, doing each step in turn while its message
   loop runs, and returns what WinMain returns. The last step must end the
   program; a program that does not end fails the test. Afterwards nothing
   of it is left on the screen or in the queue. */
int RunProgram(const std::vector<Step> &Steps, int nCmdShow = SW_SHOWNORMAL);

/* The same with steps made up as the program runs: once the main dialog is
   up, Tick is called every nIntervalMs of the layer's clock, which the run
   drives a few milliseconds on at each turn of Qt's event loop (0: on every
   turn), until it returns false; the call before that must have ended the
   program. */
int RunProgramTicking(const std::function<bool()> &Tick, int nIntervalMs, int nCmdShow = SW_SHOWNORMAL);

/* The running program's main dialog, and its items. */
HWND MainDialog();
QWidget *ItemWidget(int nId);
std::string ItemText(int nId);

/* The About box's window while it is open, else nullptr. */
QWidget *AboutBox();

/* Where a key goes now: an open menu, else the focused widget, else the
   active dialog. */
QWidget *FocusTarget();

/* Steps: keys to whatever has the keyboard focus, clicks, menu commands. */
Step Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
Step Type(const char *lpText);
Step ClickItem(int nId);
Step ClickArrow(int nBar, bool bUp);
Step Menu(const QString &Popup, const QString &Item);
Step CloseFromWindowManager();
Step Check(std::function<void()> Assertions);

#endif
