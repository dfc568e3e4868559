/* accessibility.h, Windows build: what a dialog's controls tell Windows' screen readers: the names they have on Linux, and the result line and stepped fields read out when the program changes them. */
/*
 * Windows names a push button and a static text by its own text, and the
 * layer leaves those alone. An edit field Windows would name after the
 * static text just before it in the dialog's order, which in Velmora's
 * template is no field's label (the labels follow the fields, and the
 * result line follows "Reverse Power:"), so the layer names each field and
 * scroll bar as the layer names it on Linux: a field after the label on
 * its row, a spin bar "Step " and its field's name. The names are set with
 * Windows' dynamic annotation (IAccPropServices), which a screen reader
 * reads through oleacc and UI Automation alike.
 *
 * A read-only field (the result line) is a polite live region (UI
 * Automation's LiveSetting): when the program writes a new text there,
 * EVENT_OBJECT_LIVEREGIONCHANGED tells the screen reader, which reads a
 * region by its name, so the line's name is its text ("Result" while it
 * is empty). A field a spin bar steps is a polite live region too, told of
 * when a step changes it while the focus is elsewhere (with the focus, the
 * field's own change of value is read). Nothing is told when nothing
 * changed.
 */
#ifndef VELMORA_WIN32_ACCESSIBILITY_H
#define VELMORA_WIN32_ACCESSIBILITY_H

#include <windows.h>

/* Names hDlg's fields and spin bars and makes its live regions; on
   WM_INITDIALOG. */
void DescribeControls(HWND hDlg);
/* Takes the annotations off hDlg's controls again; on WM_DESTROY. */
void ForgetControls(HWND hDlg);

/* A window's text before something may change it, to tell whether it did;
   a null window has none, and never changes. */
class TextBefore {
public:
    explicit TextBefore(HWND hWnd);
    ~TextBefore();
    TextBefore(const TextBefore &) = delete;
    TextBefore &operator=(const TextBefore &) = delete;
    bool Changed() const;

private:
    HWND hWnd;
    WCHAR *lpText;
};

/* The program has written a new text into a read-only field (WM_SETTEXT):
   its name follows the text, and a text that is not empty is told as a
   live region's change. */
void DisplayChanged(HWND hEdit);

/* Held while a spin bar's scroll message reaches the program: watches the
   field the bar steps, and tells of a change when it ends. */
class StepWatch {
public:
    explicit StepWatch(HWND hBar);
    ~StepWatch();
    StepWatch(const StepWatch &) = delete;
    StepWatch &operator=(const StepWatch &) = delete;

private:
    HWND hField;
    TextBefore Before;
};

#endif
