// edit_rules.cpp: the first line of what is typed or pasted, the characters a field can show, and as many as fit.
#include "edit_rules.h"

namespace win16 {

bool IsLineBreak(char32_t Ch)
{
    return Ch == U'\n' || Ch == U'\r' || Ch == U'\v' || Ch == U'\f' || Ch == 0x85 || Ch == 0x2028 || Ch == 0x2029;
}

std::u32string InsertableText(std::u32string_view Before, std::u32string_view Typed, std::u32string_view After,
                              const FieldMeasure &Measure)
{
    std::u32string Candidate(Before);
    const std::size_t nInsertAt = Candidate.size();
    for (char32_t Ch : Typed) {
        if (IsLineBreak(Ch))
            break;
        if (!Measure.CanShow(Ch))
            continue;
        Candidate.push_back(Ch);
        Candidate.append(After);
        const bool bFits = Measure.Fits(Candidate);
        Candidate.resize(Candidate.size() - After.size());
        if (!bFits) {
            Candidate.pop_back();
            break;
        }
    }
    return Candidate.substr(nInsertAt);
}

} // namespace win16
