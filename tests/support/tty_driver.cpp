// tty_driver.cpp: the terminal backend's driver: the reports a terminal would give, on the scripted terminal.
#include "tty_driver.h"

#include <gtest/gtest.h>

using Part = win16::TtyBackend::Part;

namespace {

Part TtyPartOf(win16::ScrollPart Part)
{
    switch (Part) {
    case win16::ScrollPart::LineUp:
        return Part::LineUp;
    case win16::ScrollPart::LineDown:
        return Part::LineDown;
    case win16::ScrollPart::PageUp:
        return Part::PageUp;
    case win16::ScrollPart::PageDown:
        return Part::PageDown;
    case win16::ScrollPart::Thumb:
        return Part::Thumb;
    default:
        return Part::None;
    }
}

/* A character with the virtual key a US keyboard gives it. */
win16::TermEvent KeyFor(WORD VirtualKey, unsigned Modifiers)
{
    if (VirtualKey == VK_SPACE && !Modifiers)
        return Char(' ');
    return Key(VirtualKey, Modifiers & SHIFT, Modifiers & CONTROL, Modifiers & ALT);
}

class TerminalReports final : public TerminalDriver {
public:
    const char *Name() const override { return "Terminal"; }
    void Reset() override { Term().Reset(); }
    void Activate(HWND) override {}

    void Press(WORD VirtualKey, unsigned Modifiers) override { Give({KeyFor(VirtualKey, Modifiers)}); }
    void Type(const char *lpText) override { Give(Chars(lpText)); }
    /* A real terminal's decoder drops a lone surrogate's bytes; the
       scripted one hands it on, for the edit rules to refuse. */
    void PasteUnits(const std::u16string &Units) override
    {
        win16::TermEvent Pasted;
        Pasted.What = win16::TermEvent::Kind::Paste;
        Pasted.Text = win16::DecodeUtf16(Units);
        Give({Pasted});
    }
    void Report(const char *lpText) override
    {
        for (const win16::TermEvent &Typed : Chars(lpText)) {
            Term().Feed(Typed);
            Backend().WaitForInput(-1);
        }
    }
    void Click(HWND hCtl) override { Give(FoundClick(hCtl, Part::Face)); }
    void PressPart(HWND hBar, win16::ScrollPart ScrollPart) override
    {
        Give(Found(hBar, TtyPartOf(ScrollPart), [](int nRow, int nCol) { return std::vector{MouseDown(nRow, nCol)}; }));
    }
    void ReleasePart(HWND hBar, win16::ScrollPart ScrollPart) override
    {
        Give(Found(hBar, TtyPartOf(ScrollPart), [](int nRow, int nCol) { return std::vector{MouseUp(nRow, nCol)}; }));
    }
    void DragThumb(HWND hBar) override
    {
        Give(Found(hBar, Part::Thumb, [](int nRow, int nCol) { return std::vector{MouseDown(nRow, nCol), MouseUp(nRow + 3, nCol)}; }));
    }
    void CloseFromFrame(HWND hDlg) override { Give(FoundClick(hDlg, Part::Close)); }
    void ClickMenuTitle(HWND hDlg, int nTitle) override
    {
        int nRow = 0, nCol = 0;
        ASSERT_TRUE(Backend().FindMenuTitle(hDlg, nTitle, nRow, nCol));
        Give(::Click(nRow, nCol));
    }
    std::vector<int> OpenMenuPath(HWND) override { return Backend().OpenMenuPath(); }

private:
    void Then(std::function<void()> Action) override { Term().Then(std::move(Action)); }
    bool ScriptDone() override { return Term().ScriptDone(); }
    /* Events at the cell where the window's part is drawn now. */
    static std::vector<win16::TermEvent> Found(HWND hWnd, Part P, std::vector<win16::TermEvent> (*Make)(int, int))
    {
        const Spot At = Where(hWnd, P);
        return Make(At.Row, At.Col);
    }
    static std::vector<win16::TermEvent> FoundClick(HWND hWnd, Part P)
    {
        return Found(hWnd, P, [](int nRow, int nCol) { return ::Click(nRow, nCol); });
    }
    /* Input now runs the loop; input given while a modal loop waits is
       left for that loop. */
    void Give(const std::vector<win16::TermEvent> &Events)
    {
        Term().Feed(Events);
        RunLoopUnlessWaiting();
    }
};

} // namespace

TerminalDriver &TtyDriver()
{
    static TerminalReports Instance;
    return Instance;
}

FakeTerminal &Term() { return TtyDriver().Terminal(); }

Spot Where(HWND hWnd, Part P)
{
    Spot At;
    TtyDriver().Backend().Draw();
    EXPECT_TRUE(TtyDriver().Backend().FindPart(hWnd, P, At.Row, At.Col)) << "no such part of window " << hWnd;
    return At;
}
