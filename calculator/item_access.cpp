// item_access.cpp: holds the item access that the main window (or a test's store) hands to the calculator.
#include "calculator.h"
#include "item_access.h"

static GETITEMTEXTPROC lpfnGetItemText;
static SETITEMTEXTPROC lpfnSetItemText;

void SetItemAccess(GETITEMTEXTPROC lpfnGet, SETITEMTEXTPROC lpfnSet)
{
    lpfnGetItemText = lpfnGet;
    lpfnSetItemText = lpfnSet;
}

void GetItemText(int nItem, char *lpBuf, int nMax)
{
    lpBuf[0] = '\0';
    if (lpfnGetItemText)
        lpfnGetItemText(nItem, lpBuf, nMax);
    /* Whatever the getter did, the text ends within the buffer. */
    lpBuf[nMax - 1] = '\0';
}

void SetItemText(int nItem, const char *lpText)
{
    if (lpfnSetItemText)
        lpfnSetItemText(nItem, lpText);
}
