// edit_rules.cpp: the first line of what is typed or pasted, the characters a field takes, and as many as fit, found in linear time.
#include "edit_rules.h"

#include <algorithm>
#include <map>

namespace win16 {

namespace {

/* The first line of Typed, without the characters the field does not take. */
std::u32string TakenCharacters(std::u32string_view Typed, const FieldMeasure &Measure)
{
    std::u32string Taken;
    for (char32_t Ch : Typed) {
        if (IsLineBreak(Ch))
            break;
        if (FieldTakes(Ch) && !(Measure.CannotDraw && Measure.CannotDraw(Ch)))
            Taken.push_back(Ch);
    }
    return Taken;
}

/* Measures lines made of a fixed start and end around some characters. */
class LineMeasure {
public:
    LineMeasure(std::u32string_view Before, std::u32string_view After, const FieldMeasure &Measure)
        : Before(Before), After(After), Measure(Measure)
    {
    }
    /* The whole line with the first nCount of Chars between its ends. */
    int Whole(std::u32string_view Chars, std::size_t nCount) const
    {
        std::u32string Line(Before);
        Line.append(Chars.substr(0, nCount));
        Line.append(After);
        return Measure.Width(Line);
    }
    /* One character's own advance, measured once. */
    int Advance(char32_t Ch)
    {
        auto Known = Advances.find(Ch);
        if (Known == Advances.end())
            Known = Advances.emplace(Ch, Measure.Width(std::u32string_view(&Ch, 1))).first;
        return Known->second;
    }

private:
    std::u32string_view Before, After;
    const FieldMeasure &Measure;
    std::map<char32_t, int> Advances;
};

/* How many of Chars fit between Before and After within nAllowed: first
   estimated by adding up advances, then settled by measuring whole lines,
   halving the distance each time, so that kerning at the edge is honoured
   without measuring once per character. */
std::size_t HowManyFit(std::u32string_view Before, std::u32string_view Chars, std::u32string_view After, int nAllowed,
                       const FieldMeasure &Measure)
{
    LineMeasure Line(Before, After, Measure);
    int nWidth = Measure.Width(Before) + Measure.Width(After);
    std::size_t nEstimate = 0;
    while (nEstimate < Chars.size() && nWidth + Line.Advance(Chars[nEstimate]) <= nAllowed)
        nWidth += Line.Advance(Chars[nEstimate++]);
    /* The largest count whose line fits lies in [nFits, nTooMany). */
    std::size_t nFits = 0, nTooMany = Chars.size() + 1;
    if (Line.Whole(Chars, nEstimate) <= nAllowed) {
        nFits = nEstimate;
        for (std::size_t nStep = 1; nFits < Chars.size(); nStep *= 2) {
            const std::size_t nTry = std::min(Chars.size(), nFits + nStep);
            if (Line.Whole(Chars, nTry) > nAllowed) {
                nTooMany = nTry;
                break;
            }
            nFits = nTry;
        }
    } else
        nTooMany = nEstimate;
    while (nTooMany - nFits > 1) {
        const std::size_t nMiddle = nFits + (nTooMany - nFits) / 2;
        if (Line.Whole(Chars, nMiddle) <= nAllowed)
            nFits = nMiddle;
        else
            nTooMany = nMiddle;
    }
    return std::min(nFits, Chars.size());
}

} // namespace

bool IsLineBreak(char32_t Ch)
{
    return Ch == U'\n' || Ch == U'\r' || Ch == U'\v' || Ch == U'\f' || Ch == 0x85 || Ch == 0x2028 || Ch == 0x2029;
}

std::u32string InsertableText(std::u32string_view Text, std::size_t nStart, std::size_t nEnd, std::u32string_view Typed,
                              const FieldMeasure &Measure)
{
    nEnd = std::min(nEnd, Text.size());
    nStart = std::min(nStart, nEnd);
    std::u32string Taken = TakenCharacters(Typed, Measure);
    if (Measure.nLimit < 0 || Taken.empty())
        return Taken;
    const int nAllowed = std::max(Measure.nLimit, Measure.Width(Text));
    Taken.resize(HowManyFit(Text.substr(0, nStart), Taken, Text.substr(nEnd), nAllowed, Measure));
    return Taken;
}

} // namespace win16
