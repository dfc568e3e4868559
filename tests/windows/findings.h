/* findings.h: what a driver's check found: every expectation that did not hold, the report of one check, and the run of the checks a command line names. */
#ifndef FINDINGS_H
#define FINDINGS_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Findings {
    std::vector<std::string> Failures;
    bool Expect(bool bHolds, const std::string &What)
    {
        if (!bHolds)
            Failures.push_back(What);
        return bHolds;
    }
};

inline std::string Quoted(const std::string &Text) { return "\"" + Text + "\""; }

/* Prints "ok" or "FAILED" with the check's name and every failure under it;
   true when it passed. */
inline bool Report(const char *lpName, const Findings &F)
{
    std::printf("%s %s\n", F.Failures.empty() ? "ok    " : "FAILED", lpName);
    for (const std::string &Failure : F.Failures)
        std::printf("         %s\n", Failure.c_str());
    std::fflush(stdout);
    return F.Failures.empty();
}

/* Runs the checks of Checks named by the arguments from argv[nFirst] on,
   every one when none is named, each with Run(Check, Findings), and
   reports each: the number that failed, -1 when no check has a name asked
   for. A check is a struct with its name in lpName. */
template <typename Check, size_t N, typename RunCheck>
int RunChecks(const Check (&Checks)[N], int nFirst, int argc, char **argv, RunCheck Run)
{
    int nFailed = 0, nRun = 0;
    for (const Check &C : Checks) {
        bool bWanted = argc <= nFirst;
        for (int i = nFirst; i < argc && !bWanted; ++i)
            bWanted = std::strcmp(argv[i], C.lpName) == 0;
        if (!bWanted)
            continue;
        ++nRun;
        Findings F;
        Run(C, F);
        nFailed += !Report(C.lpName, F);
    }
    return nRun > 0 ? nFailed : -1;
}

#endif
