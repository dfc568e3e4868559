/* accessibility.h: the driver's checks of what velmora.exe tells Windows' screen readers: the live regions' events, seen by a WinEvent hook, and the controls' names and roles, read through oleacc. */
#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

#include "findings.h"
#include "program_under_test.h"

/* The result line's live-region event after Calculate, a stepped field's
   after a spin step, and none when nothing changed. */
void CheckLiveRegions(ProgramUnderTest &P, Findings &F);
/* The main dialog's controls' names and roles, and the result line's text,
   as oleacc gives them to a screen reader; the About box's notice. */
void CheckAccessibleNames(ProgramUnderTest &P, Findings &F);

#endif
