/* program_cases.h: the whole program's calculations as a user types them, one table for every build: the layer's backends and Windows. */
/*
 * Plain data, so that a test driver written against the Windows API alone
 * can include it as well as the conformance suite. A case is typed into the
 * two fields (replacing what they held), then Calculate is clicked; the
 * fields and the result line must then read as given.
 */
#ifndef PROGRAM_CASES_H
#define PROGRAM_CASES_H

struct CalculationCase {
    const char *lpName;
    const char *lpForwardTyped, *lpReverseTyped;
    const char *lpForwardShown, *lpReverseShown, *lpResult;
};

static const char TYPICAL_RESULT[] = "Fwd: 100.00   Rev: 4.00     SWR is: 1.50";
static const char NOT_POSITIVE[] = "Power levels must be numbers > 0";
static const char SAME_LEVELS[] = "Power levels cannot be the same";
static const char REVERSE_ABOVE[] = "Reverse power must be < forward";

static const CalculationCase CALCULATION_CASES[] = {
    {"the typical calculation", "100", "4", "100.00  ", "4.00    ", TYPICAL_RESULT},
    {"a ratio rounded to two decimals", "10", "1", "10.00   ", "1.00    ", "Fwd: 10.00    Rev: 1.00     SWR is: 1.92"},
    {"a ratio wider than four characters", "100", "99", "100.00  ", "99.00   ", "Fwd: 100.00   Rev: 99.00    SWR is: 398.00"},
    {"trailing text ignored", "7.5xyz", "0.3", "7.50    ", "0.30    ", "Fwd: 7.50     Rev: 0.30     SWR is: 1.50"},
    {"both fields empty", "", "", "0.00    ", "0.00    ", NOT_POSITIVE},
    {"a level that is no number", "abc", "4", "0.00    ", "4.00    ", NOT_POSITIVE},
    {"a minus sign and no number", "-abc", "4", "-0.00   ", "4.00    ", NOT_POSITIVE},
    {"a negative level", "-5", "1", "-5.00   ", "1.00    ", NOT_POSITIVE},
    {"equal levels", "50", "50.0", "50.00   ", "50.00   ", SAME_LEVELS},
    {"reverse above forward", "1", "4", "1.00    ", "4.00    ", REVERSE_ABOVE},
};

#endif
