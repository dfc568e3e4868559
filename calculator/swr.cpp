// swr.cpp: the Calculate command: normalises both fields, checks the levels, writes the ratio or a message.
#include "calculator.h"
#include "float_text.h"
#include "item_access.h"

#include <cmath>
#include <cstring>
#include <system_error>

double VSWR = 0.0;

static const char MSG_NOT_POSITIVE[] = "Power levels must be numbers > 0";
static const char MSG_SAME[] = "Power levels cannot be the same";
static const char MSG_REVERSE_ABOVE[] = "Reverse power must be < forward";

/* Room for the ratio's text: the largest ratio two unequal levels can give
   is about 1.8e16, whose two-decimal text takes 20 characters. */
enum { RATIO_TEXT_SIZE = 24 };

/* The ratio as "%4.2f", or with two decimals in exponent form (1.80e+16)
   when bExponent is set or the fixed text does not fit. */
static int RatioToText(char *lpBuf, int nMax, double Ratio, bool bExponent)
{
    char *lpEnd = lpBuf + nMax - 1;
    std::to_chars_result Result{lpEnd, std::errc::value_too_large};
    if (!bExponent)
        Result = DoubleToChars(lpBuf, lpEnd, Ratio, std::chars_format::fixed, 2);
    if (Result.ec != std::errc())
        Result = DoubleToChars(lpBuf, lpEnd, Ratio, std::chars_format::scientific, 2);
    int nLen = static_cast<int>(Result.ptr - lpBuf);
    /* Right-justified in at least 4 characters. */
    int nPad = nLen < 4 ? 4 - nLen : 0;
    std::memmove(lpBuf + nPad, lpBuf, nLen);
    std::memset(lpBuf, ' ', nPad);
    lpBuf[nLen + nPad] = '\0';
    return nLen + nPad;
}

/* Appends lpText to szPrint, which holds nLen characters, within its
   capacity; returns the new length. */
static int AppendToPrint(int nLen, const char *lpText)
{
    while (*lpText && nLen < PRINT_SIZE - 1)
        szPrint[nLen++] = *lpText++;
    szPrint[nLen] = '\0';
    return nLen;
}

/* "Fwd: %-8.2f Rev: %-8.2f SWR is: %4.2f" from the levels and the ratio;
   a line that would not fit szPrint takes the ratio in exponent form. */
static void BuildResultLine(void)
{
    static const int FIXED_WORDS = sizeof "Fwd:  Rev:  SWR is: " - 1;
    char FwdText[LEVEL_TEXT_SIZE], RevText[LEVEL_TEXT_SIZE], RatioText[RATIO_TEXT_SIZE];
    int nLevels = LevelToText(FwdText, sizeof FwdText, Forward) + LevelToText(RevText, sizeof RevText, Reverse);
    int nRatio = RatioToText(RatioText, sizeof RatioText, VSWR, false);
    if (FIXED_WORDS + nLevels + nRatio > PRINT_SIZE - 1)
        RatioToText(RatioText, sizeof RatioText, VSWR, true);
    int nLen = AppendToPrint(0, "Fwd: ");
    nLen = AppendToPrint(nLen, FwdText);
    nLen = AppendToPrint(nLen, " Rev: ");
    nLen = AppendToPrint(nLen, RevText);
    nLen = AppendToPrint(nLen, " SWR is: ");
    AppendToPrint(nLen, RatioText);
}

void Calculate(void)
{
    Forward = ReadLevel(ITEM_FORWARD);
    Reverse = ReadLevel(ITEM_REVERSE);
    WriteLevel(ITEM_FORWARD, Forward);
    WriteLevel(ITEM_REVERSE, Reverse);

    if (!(Forward > 0.0) || !(Reverse > 0.0)) {
        SetItemText(ITEM_RESULT, MSG_NOT_POSITIVE);
        return;
    }
    if (Forward == Reverse) {
        SetItemText(ITEM_RESULT, MSG_SAME);
        return;
    }
    if (Reverse > Forward) {
        SetItemText(ITEM_RESULT, MSG_REVERSE_ABOVE);
        return;
    }

    /* The quotient and its root are doubles; 1 + Rho waits in extended
       precision and only the ratio is rounded to a double. With Reverse
       below Forward, Rho stays below 1, so the ratio is finite. */
    double Rho = std::sqrt(Reverse / Forward);
    VSWR = static_cast<double>((1.0L + Rho) / (1.0L - Rho));
    BuildResultLine();
    SetItemText(ITEM_RESULT, szPrint);
}
