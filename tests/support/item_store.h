// item_store.h: an in-memory store of item texts that stands in for the main dialog in calculator tests.
#ifndef VELMORA_ITEM_STORE_H
#define VELMORA_ITEM_STORE_H

#include <string>

/* Installs the store as the calculator's item access and empties it. */
void UseItemStore(void);

void StoreSet(int nID, const std::string &Text);
std::string StoreGet(int nID);

/* The item access itself, as the calculator sees it. */
int StoreGetText(int nID, char *lpBuf, int nMax);
void StoreSetText(int nID, const char *lpText);

/* How often the calculator has read the item since UseItemStore. */
int StoreReads(int nID);

#endif
