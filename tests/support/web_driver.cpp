// web_driver.cpp: the web backend's driver: the events a browser's page would queue, on a scripted page.
#include "web_driver.h"

#include "driven_clock.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using win16::PageEvent;

/* A page that shows nothing and measures every character 7 pixels wide.
   Each wait takes the next step of the script: events it queues, a timeout,
   or something to do while the program waits (which may add steps, run
   next). A wait with the script used up fails the test and posts the quit
   message, so that no loop waits for ever. */
class ScriptedPage : public win16::WebPage {
public:
    win16::BaseUnits FontUnits() override { return {7, 15}; }
    int TextWidth(const std::string &Utf8) override { return 7 * static_cast<int>(win16::DecodeUtf8(Utf8).size()); }
    void AddDialog(HWND, const win16::PageDialog &) override {}
    void AddControl(HWND, HWND, const win16::PageControl &) override {}
    void Remove(HWND) override {}
    void SetText(HWND, const std::string &) override {}
    void SetField(HWND, const std::string &, int, int) override {}
    void SetShown(HWND, win16::Shown) override {}
    void SetEnabled(HWND, bool) override {}
    void Focus(HWND) override {}
    void SetMenu(HWND, const std::vector<win16::PageMenuItem> &) override {}
    void ShowMenu(HWND, const std::vector<int> &) override {}
    void Announce(const std::string &) override {}
    void ShowBox(int nBox, HWND, const win16::PageBox &) override { nTopBox = nBox; }
    void FocusBoxButton(int, int) override {}
    void RemoveBox(int) override { nTopBox = 0; }

    void Wait(int nTimeoutMs) override
    {
        if (Script.empty()) {
            ADD_FAILURE() << "the backend waited for input and the script had none left";
            PostQuitMessage(-1);
            return;
        }
        auto Step = std::move(Script.front());
        Script.pop_front();
        bInStep = true;
        nInsertAt = 0;
        const bool bTimedOut = Step();
        bInStep = false;
        if (bTimedOut && nTimeoutMs > 0)
            AdvanceClock(nTimeoutMs);
    }
    bool NextEvent(PageEvent &Event) override
    {
        if (Queued.empty())
            return false;
        Event = Queued.front();
        Queued.pop_front();
        return true;
    }

    void Feed(const PageEvent &Event)
    {
        Add([this, Event] {
            Queued.push_back(Event);
            return false;
        });
    }
    void Then(std::function<void()> Action)
    {
        Add([Action] {
            Action();
            return false;
        });
    }
    void QueueNow(const PageEvent &Event) { Queued.push_back(Event); }
    bool ScriptDone() const { return Script.empty() && Queued.empty(); }
    void Reset()
    {
        Script.clear();
        Queued.clear();
        bInStep = false;
    }
    /* The message box up, whose number its events carry. */
    int nTopBox = 0;

private:
    /* A step returns true when it stands for a wait that timed out. */
    using Step = std::function<bool()>;
    void Add(Step NewStep)
    {
        if (bInStep)
            Script.insert(Script.begin() + static_cast<std::ptrdiff_t>(nInsertAt++), std::move(NewStep));
        else
            Script.push_back(std::move(NewStep));
    }

    std::deque<Step> Script;
    std::deque<PageEvent> Queued;
    size_t nInsertAt = 0;
    bool bInStep = false;
};

ScriptedPage &Page()
{
    static ScriptedPage Instance;
    return Instance;
}

PageEvent Event(PageEvent::Kind What, HWND hWnd)
{
    PageEvent Made;
    Made.What = What;
    Made.hWnd = hWnd;
    return Made;
}

PageEvent KeyEvent(HWND hWnd, WORD VirtualKey, unsigned Flags, std::u32string Text = {})
{
    PageEvent Made = Event(PageEvent::Kind::Key, hWnd);
    Made.VirtualKey = VirtualKey;
    Made.Flags = Flags;
    Made.Text = std::move(Text);
    return Made;
}

PageEvent ScrollPress(HWND hBar, win16::ScrollPart Part)
{
    PageEvent Made = Event(PageEvent::Kind::ScrollPress, hBar);
    Made.Part = Part;
    return Made;
}

/* The virtual key a US keyboard gives a character. */
WORD KeyOf(char Ch)
{
    if (Ch >= 'a' && Ch <= 'z')
        return static_cast<WORD>(Ch - 'a' + 'A');
    if ((Ch >= 'A' && Ch <= 'Z') || (Ch >= '0' && Ch <= '9'))
        return static_cast<WORD>(Ch);
    switch (Ch) {
    case '.':
        return 0xBE;
    case '-':
        return 0xBD;
    case ' ':
        return VK_SPACE;
    }
    return 0;
}

/* A key down and up, as the page reports it from where its focus is. */
std::vector<PageEvent> KeyStroke(WORD VirtualKey, unsigned Modifiers, std::u32string Text)
{
    const unsigned Flags = ((Modifiers & SHIFT) ? unsigned(win16::KEY_SHIFT) : 0u) | ((Modifiers & CONTROL) ? unsigned(win16::KEY_CONTROL) : 0u) |
                           ((Modifiers & ALT) ? unsigned(win16::KEY_ALT) : 0u);
    const HWND hTarget = Page().nTopBox ? static_cast<HWND>(Page().nTopBox) : GetFocus();
    return {KeyEvent(hTarget, VirtualKey, Flags | win16::KEY_DOWN, std::move(Text)), KeyEvent(hTarget, VirtualKey, Flags)};
}

std::vector<PageEvent> Typed(const char *lpText)
{
    std::vector<PageEvent> Events;
    for (const char *p = lpText; *p; ++p)
        for (const PageEvent &E : KeyStroke(KeyOf(*p), NO_MODIFIER, std::u32string(1, static_cast<char32_t>(*p))))
            Events.push_back(E);
    return Events;
}

class PageEvents final : public WebPageDriver {
public:
    const char *Name() const override { return "Web"; }
    void Reset() override { Page().Reset(); }
    void Activate(HWND) override {}

    void Press(WORD VirtualKey, unsigned Modifiers) override
    {
        const bool bTypes = VirtualKey == VK_SPACE && !Modifiers;
        GiveFound([=] { return KeyStroke(VirtualKey, Modifiers, bTypes ? U" " : U""); });
    }
    void Type(const char *lpText) override
    {
        const std::string Text = lpText;
        GiveFound([Text] { return Typed(Text.c_str()); });
    }
    void PasteUnits(const std::u16string &Units) override
    {
        GiveFound([Units] {
            PageEvent Pasted = Event(PageEvent::Kind::Paste, GetFocus());
            Pasted.Text = win16::DecodeUtf16(Units);
            return std::vector{Pasted};
        });
    }
    void Report(const char *lpText) override
    {
        for (const PageEvent &E : Typed(lpText)) {
            Page().QueueNow(E);
            Backend().WaitForInput(-1);
        }
    }
    void Click(HWND hCtl) override { Give({Event(PageEvent::Kind::Click, hCtl)}); }
    void PressPart(HWND hBar, win16::ScrollPart Part) override
    {
        Give({ScrollPress(hBar, Part)});
    }
    void ReleasePart(HWND hBar, win16::ScrollPart) override { Give({Event(PageEvent::Kind::ScrollRelease, hBar)}); }
    void DragThumb(HWND hBar) override
    {
        PageEvent Dragged = Event(PageEvent::Kind::ScrollThumb, hBar);
        Dragged.nThumb = 33;
        Give({ScrollPress(hBar, win16::ScrollPart::Thumb), Dragged, Event(PageEvent::Kind::ScrollRelease, hBar)});
    }
    void CloseFromFrame(HWND hDlg) override { Give({Event(PageEvent::Kind::Close, hDlg)}); }
    void ClickMenuTitle(HWND hDlg, int nTitle) override
    {
        PageEvent Pressed = Event(PageEvent::Kind::MenuTitle, hDlg);
        Pressed.nIndex = nTitle;
        Give({Pressed});
    }
    std::vector<int> OpenMenuPath(HWND) override { return Backend().OpenMenuPath(); }

private:
    void Then(std::function<void()> Action) override { Page().Then(std::move(Action)); }
    bool ScriptDone() override { return Page().ScriptDone(); }
    /* Input now runs the loop; input given while a modal loop waits is
       left for that loop. Each event is a step of its own, so that what
       one causes goes through the loop before the next is queued. */
    void Give(const std::vector<PageEvent> &Events)
    {
        for (const PageEvent &E : Events)
            Page().Feed(E);
        RunLoopUnlessWaiting();
    }
    /* Keys go where the focus is when their turn comes. */
    void GiveFound(std::function<std::vector<PageEvent>()> Find)
    {
        Page().Then([Find] {
            for (const PageEvent &E : Find())
                Page().QueueNow(E);
        });
        RunLoopUnlessWaiting();
    }
};

} // namespace

WebPageDriver &WebDriver()
{
    static PageEvents Instance;
    return Instance;
}

win16::WebBackend &WebPageDriver::Backend()
{
    static win16::WebBackend Instance(Page());
    return Instance;
}
