/* calculator.h: the power levels, their text in the edit fields, the spin step and the SWR calculation. */
/*
 * The calculator owns the two levels and the last ratio. It reaches the
 * dialog only through the item access that the main window hands over with
 * SetItemAccess; it knows nothing of windows, messages or the dialog layer.
 * Numbers are read and written without regard to the user's locale.
 *
 * Texts the calculator writes:
 *   - a field: the level as "%-8.2f" (two decimals, padded with spaces to
 *     8 characters) while its integer part has at most 15 digits; a level
 *     of 1e15 or more in magnitude in the shortest exponent form that reads
 *     back to the same double (1e+15, 1.7976931348623157e+308).
 *   - the result line: "Fwd: %-8.2f Rev: %-8.2f SWR is: %4.2f" with the
 *     levels in their field form; should that not fit the 79 characters of
 *     szPrint, the ratio is written with two decimals in exponent form
 *     (1.80e+16). Or one of the messages of Calculate.
 */
#ifndef VELMORA_CALCULATOR_H
#define VELMORA_CALCULATOR_H

/* Edit items of the two power fields and the result line. */
enum { ITEM_FORWARD = 102, ITEM_REVERSE = 103, ITEM_RESULT = 108 };

enum {
    /* The longest text the calculator writes into a field is 24 characters
       ("-1.2345678901234567e+308"), so a field is read with room for that
       and its terminator: whatever the program wrote, it reads back whole. */
    LEVEL_TEXT_SIZE = 25,
    /* The result line: 79 characters and the terminator. */
    PRINT_SIZE = 80
};

extern double Forward, Reverse, VSWR;
extern char FwdPwr[LEVEL_TEXT_SIZE], RevPwr[LEVEL_TEXT_SIZE], szPrint[PRINT_SIZE];

/* Item access: the getter copies at most nMax - 1 characters and a
   terminator and returns the count copied; the setter makes the item hold
   exactly lpText. */
typedef int (*GETITEMTEXTPROC)(int nID, char *lpBuf, int nMax);
typedef void (*SETITEMTEXTPROC)(int nID, const char *lpText);

void SetItemAccess(GETITEMTEXTPROC lpfnGet, SETITEMTEXTPROC lpfnSet);

/* Decimal text to a level: leading white space, a sign, digits with one
   point, an optional exponent; the rest is ignored. No digit gives a zero
   with the sign read; beyond the double range gives the largest double. */
double TextToLevel(const char *lpText);

/* Writes the field form of Level into lpBuf (capacity nMax, terminated);
   returns the length written. */
int LevelToText(char *lpBuf, int nMax, double Level);

/* nField is the field's edit item, ITEM_FORWARD or ITEM_REVERSE; any other
   item is left alone (ReadLevel then gives 0). */
double ReadLevel(int nField);
void WriteLevel(int nField, double Level);
/* A spin arrow: scroll code 0 (the upper arrow) adds 1, code 1 (the lower
   arrow) subtracts 1 but never goes below 0; any other code does nothing. */
void StepLevel(int nField, int nScrollCode);

/* Reads both fields, writes them back in field form, checks the levels and
   writes the ratio or a message into the result line. */
void Calculate(void);

#endif
