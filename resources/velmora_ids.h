/* velmora_ids.h: the menu command and dialog control ids shared by velmora.rc and the program. */
/*
 * Only #define lines belong here: the resource compiler reads this file.
 * Menu commands and controls share numbers (IDM_ABOUT and IDC_FWDPWR are both
 * 102): a WM_COMMAND from a control carries the control's handle, one from
 * the menu carries none, and that is how the dialog procedure tells them apart.
 */
#ifndef VELMORA_IDS_H
#define VELMORA_IDS_H

/* Menu commands */
#define IDM_EXIT        101
#define IDM_ABOUT       102

/* Main dialog controls */
#define IDC_FWDPWR      102
#define IDC_REVPWR      103
#define IDC_CALCULATE   104
#define IDC_CLOSE       105
#define IDC_FWDSPIN     106
#define IDC_REVSPIN     107
#define IDC_RESULT      108

/* About box controls */
#define IDC_ABOUT_OK    101

#endif
