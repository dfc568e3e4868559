// calculator_fuzz.cpp: arbitrary bytes typed into both fields, then Calculate and spin steps; every text is checked.
//
// Input: the forward text up to the first newline, the reverse text up to
// the next, then one byte per action: Calculate, a step of either field
// with any scroll code, or a field retyped with a piece of the input.
#include "calculator.h"
#include "item_store.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <string>

namespace {

void Fail(const char *lpWhat, const std::string &Text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", lpWhat, Text.c_str());
    std::abort();
}

double RoundedToHundredths(double x)
{
    char Text[400];
    std::snprintf(Text, sizeof Text, "%.2f", x);
    return std::strtod(Text, nullptr);
}

bool HasWord(const std::string &Text)
{
    for (const char *Word : {"inf", "INF", "nan", "NAN"})
        if (Text.find(Word) != std::string::npos)
            return true;
    return false;
}

/* A field just written holds the field form of its level, within bounds,
   and reads back the level rounded to hundredths. */
void CheckField(int nField, double Level)
{
    std::string Text = StoreGet(nField);
    char Expected[LEVEL_TEXT_SIZE];
    LevelToText(Expected, sizeof Expected, Level);
    if (Text != Expected)
        Fail("field is not the field form of its level", Text);
    if (Text.size() >= LEVEL_TEXT_SIZE || HasWord(Text))
        Fail("field text out of bounds", Text);
    if (!std::isfinite(Level))
        Fail("level is not finite", Text);
    double Back = ReadLevel(nField), Rounded = RoundedToHundredths(Level);
    if (std::memcmp(&Back, &Rounded, sizeof Back) != 0)
        Fail("field does not read back its level", Text);
}

/* The ratio at the end of a result line: "%4.2f" or two decimals in exponent form. */
bool IsRatio(const std::string &Text)
{
    size_t i = 0;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
        ++i;
    if (i == 0 || i + 3 > Text.size() || Text[i] != '.' || !isdigit(Text[i + 1]) || !isdigit(Text[i + 2]))
        return false;
    std::string Rest = Text.substr(i + 3);
    if (Rest.empty())
        return true;
    return i == 1 && Rest.size() == 4 && Rest[0] == 'e' && Rest[1] == '+' && isdigit(Rest[2]) && isdigit(Rest[3]);
}

void CheckResultLine(void)
{
    std::string Line = StoreGet(ITEM_RESULT);
    if (Line.size() > PRINT_SIZE - 1 || HasWord(Line))
        Fail("result line out of bounds", Line);
    if (Line == "Power levels must be numbers > 0") {
        if (Forward > 0.0 && Reverse > 0.0)
            Fail("positive levels rejected", Line);
        return;
    }
    bool bPositive = Forward > 0.0 && Reverse > 0.0;
    if (Line == "Power levels cannot be the same") {
        if (!bPositive || Forward != Reverse)
            Fail("levels called the same", Line);
        return;
    }
    if (Line == "Reverse power must be < forward") {
        if (!bPositive || !(Reverse > Forward))
            Fail("reverse level called too high", Line);
        return;
    }
    char Fwd[LEVEL_TEXT_SIZE], Rev[LEVEL_TEXT_SIZE];
    LevelToText(Fwd, sizeof Fwd, Forward);
    LevelToText(Rev, sizeof Rev, Reverse);
    std::string Head = std::string("Fwd: ") + Fwd + " Rev: " + Rev + " SWR is: ";
    if (Line.compare(0, Head.size(), Head) != 0 || !(Reverse < Forward) || !(Reverse > 0.0))
        Fail("result line of an unknown form", Line);
    std::string Ratio = Line.substr(Head.size());
    double Shown = std::strtod(Ratio.c_str(), nullptr);
    if (!IsRatio(Ratio) || !(VSWR >= 1.0) || std::fabs(Shown - VSWR) > 0.005 + VSWR * 0.005)
        Fail("ratio of an unknown form", Line);
}

void Act(uint8_t Action, const uint8_t *&lpData, const uint8_t *lpEnd)
{
    int nField = (Action & 1) ? ITEM_REVERSE : ITEM_FORWARD;
    switch ((Action >> 1) % 4) {
    case 0: {
        Calculate();
        CheckField(ITEM_FORWARD, Forward);
        CheckField(ITEM_REVERSE, Reverse);
        CheckResultLine();
        break;
    }
    case 1:
    case 2: {
        std::string Result = StoreGet(ITEM_RESULT);
        std::string Other = StoreGet(nField == ITEM_FORWARD ? ITEM_REVERSE : ITEM_FORWARD);
        std::string Own = StoreGet(nField);
        int nCode = (Action >> 3) % 10;
        StepLevel(nField, nCode);
        if (StoreGet(ITEM_RESULT) != Result || StoreGet(nField == ITEM_FORWARD ? ITEM_REVERSE : ITEM_FORWARD) != Other)
            Fail("a step touched another item", Result);
        if (nCode <= 1)
            CheckField(nField, nField == ITEM_FORWARD ? Forward : Reverse);
        else if (StoreGet(nField) != Own)
            Fail("a page or thumb code changed the field", Own);
        break;
    }
    default: {
        size_t nLen = std::min<size_t>((Action >> 3) % 32, static_cast<size_t>(lpEnd - lpData));
        StoreSet(nField, std::string(reinterpret_cast<const char *>(lpData), nLen));
        lpData += nLen;
        break;
    }
    }
}

std::string TakeLine(const uint8_t *&lpData, const uint8_t *lpEnd)
{
    const uint8_t *lpStart = lpData;
    while (lpData < lpEnd && *lpData != '\n')
        ++lpData;
    std::string Line(reinterpret_cast<const char *>(lpStart), lpData - lpStart);
    if (lpData < lpEnd)
        ++lpData;
    return Line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *lpData, size_t nSize)
{
    UseItemStore();
    const uint8_t *lpEnd = lpData + nSize;
    StoreSet(ITEM_FORWARD, TakeLine(lpData, lpEnd));
    StoreSet(ITEM_REVERSE, TakeLine(lpData, lpEnd));
    Act(0, lpData, lpEnd);
    for (int nActions = 0; lpData < lpEnd && nActions < 64; ++nActions) {
        uint8_t Action = *lpData++;
        Act(Action, lpData, lpEnd);
    }
    return 0;
}
