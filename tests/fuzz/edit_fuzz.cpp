// edit_fuzz.cpp: typing, pasting and editing keys of arbitrary text into a field under the edit rules; the field never holds more than it shows, and its view shows the cursor and marks what it hides.
//
// Input: a byte for the field (width, automatic scrolling), then actions of
// a byte each, some followed by a text of up to 255 bytes (UTF-8): type a
// character, paste a text, a moving or deleting key, select all, a click,
// or a text set by the program.
#include "edit_rules.h"
#include "field_editor.h"
#include "tty_edit.h"
#include "utf8.h"

#include <algorithm>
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

/* A measure that does not add up: characters of one to three units, and
   a unit less for a character repeated, as kerning draws some pairs
   closer. A longer text is never narrower, so the most that fits is one
   count, which the rule must find. */
int KernedWidth(std::u32string_view Text)
{
    int nWidth = 0;
    for (std::size_t i = 0; i < Text.size(); ++i)
        nWidth += 1 + static_cast<int>(Text[i] % 3) - (i > 0 && Text[i - 1] == Text[i] ? 1 : 0);
    return nWidth;
}

/* The rule on its own: it takes, in order, only characters a field takes,
   from the first line, and as many as fit, no fewer. */
void CheckRule(const std::u32string &Text, std::size_t nStart, std::size_t nEnd, const std::u32string &Typed, int nLimit)
{
    win16::FieldMeasure Measure;
    Measure.Width = KernedWidth;
    Measure.nLimit = nLimit;
    const std::u32string Taken = win16::InsertableText(Text, nStart, nEnd, Typed, Measure);
    std::u32string Showable;
    for (char32_t Ch : Typed) {
        if (win16::IsLineBreak(Ch))
            break;
        if (win16::FieldTakes(Ch))
            Showable += Ch;
    }
    if (Showable.compare(0, Taken.size(), Taken) != 0)
        Fail("the rule took what was not typed, or out of order, or not showable", Taken);
    if (nLimit < 0) {
        if (Taken != Showable)
            Fail("a field without a limit did not take all it can show", Taken);
        return;
    }
    const int nAllowed = std::max(nLimit, KernedWidth(Text));
    auto Width = [&](std::size_t nCount) {
        return KernedWidth(Text.substr(0, nStart) + Showable.substr(0, nCount) + Text.substr(nEnd));
    };
    if (!Taken.empty() && Width(Taken.size()) > nAllowed)
        Fail("the rule took more than fits", Taken);
    if (Taken.size() < Showable.size() && Width(Taken.size() + 1) <= nAllowed)
        Fail("the rule took less than fits", Taken);
}

/* The view fills no more than the field's cells, shows the cursor in one
   of them, and marks every edge where text is hidden. */
void CheckView(const win16::FieldEditor &Field, const win16::FieldView &View, int nWidth)
{
    const win16::FieldView::Shown Shown = View.Of(Field);
    const int nLength = Field.Length();
    if (Shown.nFirst < 0 || Shown.nCount < 0 || Shown.nFirst + Shown.nCount > nLength)
        Fail("the view outside the text", Field.Text());
    if (Shown.bCutBefore + Shown.nCount + Shown.bCutAfter > nWidth)
        Fail("the view wider than the field", Field.Text());
    if (View.CursorCell(Field) < 0 || View.CursorCell(Field) >= nWidth)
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
    win16::FieldEditor Field;
    Field.Configure(win16::FieldView::CellMeasure(nWidth, bAutoScroll), false);
    win16::FieldView View(nWidth);
    const int nTypingLimit = win16::FieldView::TypingLimit(nWidth);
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
            CheckRule(Before, static_cast<std::size_t>(Field.SelectionStart()), static_cast<std::size_t>(Field.SelectionEnd()), Pasted,
                      Pasted.size() % 2 ? -1 : nTypingLimit);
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
            View.ClickAt(Field, (Action / 8) % 48);
            break;
        case 6:
            Field.SetText(In.Text());
            bProgramText = true;
            break;
        default:
            break;
        }
        View.Follow(Field);
        const std::u32string &After = Field.Text();
        const int nLength = static_cast<int>(After.size());
        if (Field.Cursor() < 0 || Field.Cursor() > nLength || Field.SelectionStart() < 0 || Field.SelectionEnd() > nLength)
            Fail("cursor or selection outside the text", After);
        CheckView(Field, View, nWidth);
        if (!bEdited)
            continue;
        if (!bAutoScroll && nLength > nTypingLimit && After.size() > Before.size())
            Fail("typing or pasting made the text longer than the field", After);
        if (!bProgramText)
            for (char32_t Ch : After)
                if (!win16::FieldTakes(Ch) || !win16::FieldView::TakesOneCell(Ch))
                    Fail("the field holds a character it cannot show", After);
    }
    return 0;
}
