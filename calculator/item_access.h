// item_access.h: the calculator's own way to the dialog's items, through the access the main window hands over.
#ifndef VELMORA_ITEM_ACCESS_H
#define VELMORA_ITEM_ACCESS_H

/* Fills lpBuf (capacity nMax, at least 1) with the item's text, always
   terminated; without item access the text is empty. */
void GetItemText(int nItem, char *lpBuf, int nMax);

/* Makes the item hold lpText; without item access nothing happens. */
void SetItemText(int nItem, const char *lpText);

#endif
