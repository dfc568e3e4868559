/* accessibility.h: the driver's checks of what velmora.exe tells Windows' screen readers: the live regions' events, seen by a WinEvent hook, the controls' names and roles, read through oleacc, and what it annotates, recorded by a stand-in for the annotation service. */
#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

#include "findings.h"
#include "program_under_test.h"

#include <string>

/* The result line's live-region event after Calculate, a stepped field's
   after a spin step, and none when nothing changed. */
void CheckLiveRegions(ProgramUnderTest &P, Findings &F);
/* The main dialog's controls' names and roles, and the result line's text,
   as oleacc gives them to a screen reader; the About box's notice. */
void CheckAccessibleNames(ProgramUnderTest &P, Findings &F);

/* What the program asks Windows' annotation service for (names, live
   settings), recorded by a stand-in for the service on one run of it. */
void CheckAnnotations(const std::string &Exe, Findings &F);

#endif
