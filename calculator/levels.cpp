// levels.cpp: the power levels and their field texts: text to number, number to text, the spin step.
#include "calculator.h"
#include "float_text.h"
#include "item_access.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

double Forward = 0.0, Reverse = 0.0;
char FwdPwr[LEVEL_TEXT_SIZE], RevPwr[LEVEL_TEXT_SIZE];
char szPrint[PRINT_SIZE];

enum { SCROLL_LINEUP = 0, SCROLL_LINEDOWN = 1 };

/* A field's fixed group: its edit item, its text buffer and its level. */
typedef struct {
    int nItem;
    char *lpText;
    double *lpLevel;
} FIELD;

static FIELD Fields[] = {
    {ITEM_FORWARD, FwdPwr, &Forward},
    {ITEM_REVERSE, RevPwr, &Reverse},
};

static FIELD *FindField(int nItem)
{
    for (FIELD &Field : Fields)
        if (Field.nItem == nItem)
            return &Field;
    return nullptr;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/* The white space that may precede a number; nothing else, and no
   character of the upper half of the code page, is skipped. */
static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/* The decimal exponent of the first significant digit of a number: 2 for
   123.4, -3 for 0.00123, plus its exponent part. Counts saturate far beyond
   the double range, where only the sign of the result matters. */
static long DecimalScale(const char *p)
{
    const long Far = 100000000L;
    long IntegerDigits = 0, FractionZeros = 0;
    bool bPoint = false, bSignificant = false;
    for (; IsDigit(*p) || (*p == '.' && !bPoint); ++p) {
        if (*p == '.')
            bPoint = true;
        else if (*p != '0' || bSignificant) {
            bSignificant = true;
            if (!bPoint && IntegerDigits < Far)
                ++IntegerDigits;
        } else if (bPoint && FractionZeros < Far)
            ++FractionZeros;
    }
    long Scale = IntegerDigits > 0 ? IntegerDigits - 1 : -(FractionZeros + 1);
    if (*p != 'e' && *p != 'E')
        return Scale;
    ++p;
    bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    long Exponent = 0;
    for (; IsDigit(*p); ++p)
        if (Exponent < Far)
            Exponent = Exponent * 10 + (*p - '0');
    return Scale + (bNegative ? -Exponent : Exponent);
}

double TextToLevel(const char *lpText)
{
    const char *p = lpText ? lpText : "";
    while (IsBlank(*p))
        ++p;
    bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    bool bHasDigit = IsDigit(p[0]) || (p[0] == '.' && IsDigit(p[1]));
    double Magnitude = 0.0;
    if (bHasDigit) {
        /* The mantissa starts with a digit or a point, so from_chars takes
           exactly the decimal form: no hexadecimal, no words. */
        std::from_chars_result Result = CharsToDouble(p, p + std::strlen(p), Magnitude);
        if (Result.ec == std::errc::result_out_of_range)
            Magnitude = DecimalScale(p) >= 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    return bNegative ? -Magnitude : Magnitude;
}

/* Pads lpBuf (holding nLen characters, capacity nMax) with spaces on the
   right up to nWidth characters; returns the new length. */
static int PadRight(char *lpBuf, int nLen, int nMax, int nWidth)
{
    while (nLen < nWidth && nLen < nMax - 1)
        lpBuf[nLen++] = ' ';
    lpBuf[nLen] = '\0';
    return nLen;
}

/* A level whose integer part needs more digits than this is written in
   exponent form: from 1e15 on a double no longer holds hundredths, and
   the shorter text keeps the result line within its 79 characters. */
static const int FIXED_INTEGER_DIGITS = 15;

/* Level is finite: every level the calculator holds is. */
int LevelToText(char *lpBuf, int nMax, double Level)
{
    if (nMax <= 0)
        return 0;
    char Text[LEVEL_TEXT_SIZE];
    char *lpEnd = Text + sizeof Text - 1;
    std::to_chars_result Result = DoubleToChars(Text, lpEnd, Level, std::chars_format::fixed, 2);
    int nSign = std::signbit(Level) ? 1 : 0;
    if (Result.ec != std::errc() || Result.ptr - Text - nSign - 3 > FIXED_INTEGER_DIGITS)
        Result = DoubleToShortestChars(Text, lpEnd, Level);
    int nLen = static_cast<int>(Result.ptr - Text);
    if (nLen > nMax - 1)
        nLen = nMax - 1;
    std::memcpy(lpBuf, Text, nLen);
    return PadRight(lpBuf, nLen, nMax, 8);
}

double ReadLevel(int nField)
{
    FIELD *lpField = FindField(nField);
    if (!lpField)
        return 0.0;
    GetItemText(lpField->nItem, lpField->lpText, LEVEL_TEXT_SIZE);
    return TextToLevel(lpField->lpText);
}

void WriteLevel(int nField, double Level)
{
    if (!FindField(nField))
        return;
    LevelToText(szPrint, sizeof szPrint, Level);
    SetItemText(nField, szPrint);
}

void StepLevel(int nField, int nScrollCode)
{
    FIELD *lpField = FindField(nField);
    if (!lpField || (nScrollCode != SCROLL_LINEUP && nScrollCode != SCROLL_LINEDOWN))
        return;
    double Level = ReadLevel(nField);
    if (nScrollCode == SCROLL_LINEUP)
        Level += 1.0;
    else {
        Level -= 1.0;
        if (Level < 0.0)
            Level = 0.0;
    }
    *lpField->lpLevel = Level;
    WriteLevel(nField, Level);
}
