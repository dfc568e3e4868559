// edit_fuzz.cpp: typing, pasting and editing keys of arbitrary text into a field under the edit rules; the field never holds more than it shows, and its view shows the cursor and marks what it hides.
//
// Input: a byte for the field (width, automatic scrolling), then actions of
// a byte each, some followed by a text of up to 255 bytes (UTF-8): type a
// character, paste a text, a moving or deleting key, select all, a click,
// or a text set by the program.
#include "edit_rules.h"
#include "tty_edit.h"
#include "utf8.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Fail(const char *lpWhat, const std::u32string &Text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", lpWhat, win16::EncodeUtf8(Text).c_str());
    std::abort();
}

class Input {
public:
    Input(const std::uint8_t *lpData, std::size_t nSize) : lpData(lpData), nSize(nSize) {}
    bool AtEnd() const { return nAt >= nSize; }
    std::uint8_t Byte() { return AtEnd() ? 0 : lpData[nAt++]; }
    std::u32string Text()
    {
        std::size_t nLength = Byte();
        std::string Bytes;
        while (nLength-- && !AtEnd())
            Bytes += static_cast<char>(Byte());
        return win16::DecodeUtf8(Bytes);
    }

private:
    const std::uint8_t *lpData;
    std::size_t nSize, nAt = 0;
};

const WORD KEYS[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_BACK, VK_DELETE};

/* The rule on its own, with a field of nCells one-cell characters. */
void CheckRule(const std::u32string &Before, const std::u32string &Typed, const std::u32string &After, int nCells)
{
    win16::FieldMeasure Measure;
    Measure.CanShow = win16::LineEdit::CanShow;
    Measure.Fits = [nCells](const std::u32string &Candidate) { return static_cast<int>(Candidate.size()) <= nCells; };
    const std::u32string Taken = win16::InsertableText(Before, Typed, After, Measure);
    std::size_t nFrom = 0;
    for (char32_t Ch : Taken) {
        if (!win16::LineEdit::CanShow(Ch) || win16::IsLineBreak(Ch))
            Fail("the rule took a character it cannot show", Taken);
        nFrom = Typed.find(Ch, nFrom);
        if (nFrom == std::u32string::npos)
            Fail("the rule took what was not typed, or out of order", Taken);
        ++nFrom;
    }
    if (!Taken.empty() && static_cast<int>(Before.size() + Taken.size() + After.size()) > nCells)
        Fail("the rule took more than fits", Taken);
}

/* The view fills no more than the field's cells, shows the cursor in one
   of them, and marks every edge where text is hidden. */
void CheckView(const win16::LineEdit &Field, int nWidth)
{
    const win16::LineEdit::View Shown = Field.Shown();
    const int nLength = static_cast<int>(Field.Text().size());
    if (Shown.nFirst < 0 || Shown.nCount < 0 || Shown.nFirst + Shown.nCount > nLength)
        Fail("the view outside the text", Field.Text());
    if (Shown.bCutBefore + Shown.nCount + Shown.bCutAfter > nWidth)
        Fail("the view wider than the field", Field.Text());
    if (Field.CursorCell() < 0 || Field.CursorCell() >= nWidth)
        Fail("the cursor outside the field", Field.Text());
    if (nWidth >= 3 && (Shown.bCutBefore != (Shown.nFirst > 0) || Shown.bCutAfter != (Shown.nFirst + Shown.nCount < nLength)))
        Fail("hidden text without its mark", Field.Text());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *lpData, std::size_t nSize)
{
    Input In(lpData, nSize);
    const std::uint8_t Shape = In.Byte();
    const int nWidth = 1 + Shape % 40;
    const bool bAutoScroll = Shape & 0x80;
    win16::LineEdit Field;
    Field.Configure(nWidth, bAutoScroll, false);
    bool bProgramText = false;
    while (!In.AtEnd()) {
        const std::uint8_t Action = In.Byte();
        const std::u32string Before = Field.Text();
        bool bEdited = false;
        switch (Action % 8) {
        case 0: {
            const std::u32string Typed = In.Text();
            bEdited = !Typed.empty() && Field.Type(Typed[0]);
            break;
        }
        case 1: {
            const std::u32string Pasted = In.Text();
            CheckRule(Before.substr(0, static_cast<std::size_t>(Field.SelectionStart())), Pasted,
                      Before.substr(static_cast<std::size_t>(Field.SelectionEnd())), Field.TypingLimit());
            bEdited = Field.Paste(Pasted);
            break;
        }
        case 2:
        case 3:
            Field.Key(KEYS[(Action / 8) % 6], Action & 0x40);
            break;
        case 4:
            Field.SelectAll();
            break;
        case 5:
            Field.ClickAt((Action / 8) % 48);
            break;
        case 6:
            Field.SetText(In.Text());
            bProgramText = true;
            continue;
        default:
            break;
        }
        const std::u32string &After = Field.Text();
        const int nLength = static_cast<int>(After.size());
        if (Field.Cursor() < 0 || Field.Cursor() > nLength || Field.SelectionStart() < 0 ||
            Field.SelectionEnd() > nLength)
            Fail("cursor or selection outside the text", After);
        CheckView(Field, nWidth);
        if (!bEdited)
            continue;
        if (!bAutoScroll && nLength > Field.TypingLimit() && After.size() > Before.size())
            Fail("typing or pasting made the text longer than the field", After);
        if (!bProgramText)
            for (char32_t Ch : After)
                if (!win16::LineEdit::CanShow(Ch))
                    Fail("the field holds a character it cannot show", After);
    }
    return 0;
}
