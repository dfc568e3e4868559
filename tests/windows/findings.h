/* findings.h: what a driver's check found: every expectation that did not hold, and the report of one check. */
#ifndef FINDINGS_H
#define FINDINGS_H

#include <cstdio>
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

#endif
