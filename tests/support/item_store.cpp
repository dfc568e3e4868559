// item_store.cpp: item texts held in memory, with the getter's count-limited copy of a dialog item.
#include "item_store.h"

#include "calculator.h"

#include <algorithm>
#include <cstring>

namespace {

const int ITEM_COUNT = 128;
std::string Texts[ITEM_COUNT];
int Reads[ITEM_COUNT];

bool IsItem(int nID) { return nID >= 0 && nID < ITEM_COUNT; }

} // namespace

int StoreGetText(int nID, char *lpBuf, int nMax)
{
    if (nMax <= 0)
        return 0;
    int nCount = 0;
    if (IsItem(nID)) {
        ++Reads[nID];
        nCount = static_cast<int>(std::min<size_t>(Texts[nID].size(), static_cast<size_t>(nMax - 1)));
        std::memcpy(lpBuf, Texts[nID].data(), nCount);
    }
    lpBuf[nCount] = '\0';
    return nCount;
}

void StoreSetText(int nID, const char *lpText)
{
    if (IsItem(nID))
        Texts[nID] = lpText;
}

void UseItemStore(void)
{
    for (int i = 0; i < ITEM_COUNT; ++i) {
        Texts[i].clear();
        Reads[i] = 0;
    }
    SetItemAccess(StoreGetText, StoreSetText);
}

void StoreSet(int nID, const std::string &Text)
{
    if (IsItem(nID))
        Texts[nID] = Text;
}

std::string StoreGet(int nID) { return IsItem(nID) ? Texts[nID] : std::string(); }

int StoreReads(int nID) { return IsItem(nID) ? Reads[nID] : 0; }
