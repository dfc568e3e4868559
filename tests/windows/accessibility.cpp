/* accessibility.cpp: the driver's checks of what velmora.exe tells Windows' screen readers, as a screen reader in another process sees it (a WinEvent hook out of context, oleacc), and what it asks of the annotation service, through a stand-in for it. */
#include "accessibility.h"

#include "program_cases.h"
#include "user_input.h"
#include "velmora_ids.h"

#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

/* The events a WinEvent hook, out of context, saw from one process: each
   window an event was raised on. The hook's thread, the driver's, is told
   of them through its message queue, which Pump empties. */
class WinEventLog {
public:
    WinEventLog(DWORD nProcessId, DWORD dwEvent, LONG idObject = OBJID_CLIENT)
        : idWanted(idObject), hHook(SetWinEventHook(dwEvent, dwEvent, nullptr, Record, nProcessId, 0, WINEVENT_OUTOFCONTEXT))
    {
        lpLog = this;
    }
    ~WinEventLog()
    {
        if (hHook)
            UnhookWinEvent(hHook);
        lpLog = nullptr;
    }
    WinEventLog(const WinEventLog &) = delete;
    WinEventLog &operator=(const WinEventLog &) = delete;
    bool Hooked() const { return hHook != nullptr; }
    /* The windows the events came from since the last Forget, in order. */
    const std::vector<HWND> &Seen()
    {
        Pump();
        return Windows;
    }
    void Forget()
    {
        Pump();
        Windows.clear();
    }
    /* An event from hWnd has been seen since the last Forget. */
    bool Saw(HWND hWnd)
    {
        for (HWND hSeen : Seen())
            if (hSeen == hWnd)
                return true;
        return false;
    }
    /* Waits until an event from hWnd is seen; false when none comes. */
    bool WaitFor(HWND hWnd)
    {
        return WaitUntil([&] { return Saw(hWnd); });
    }

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
    {
        if (lpLog && idObject == lpLog->idWanted && idChild == CHILDID_SELF)
            lpLog->Windows.push_back(hWnd);
    }
    static void Pump()
    {
        MSG Msg;
        while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    }
    static WinEventLog *lpLog;
    LONG idWanted;
    HWINEVENTHOOK hHook;
    std::vector<HWND> Windows;
};

WinEventLog *WinEventLog::lpLog;

/* Names the windows of a list of events by the program's items, for a
   failure's message. */
std::string Described(ProgramUnderTest &P, const std::vector<HWND> &Windows)
{
    const struct {
        int nId;
        const char *lpName;
    } Items[] = {{IDC_RESULT, "the result line"}, {IDC_FWDPWR, "the forward field"}, {IDC_REVPWR, "the reverse field"}};
    std::string Text = "[";
    for (HWND hWnd : Windows) {
        std::string Name = "another window";
        for (const auto &Item : Items)
            if (P.Item(Item.nId) == hWnd)
                Name = Item.lpName;
        Text += (Text.size() > 1 ? ", " : "") + Name;
    }
    return Text + "]";
}

/* After Steps, the events seen are exactly those from Expected, in order:
   the last of them waited for, so that every step before it has been
   answered and told. */
template <typename Steps>
void ExpectEvents(Findings &F, ProgramUnderTest &P, WinEventLog &Log, const std::string &Context, Steps Step,
                  const std::vector<int> &Expected)
{
    Log.Forget();
    Step();
    std::vector<HWND> Wanted;
    for (int nId : Expected)
        Wanted.push_back(P.Item(nId));
    if (!Wanted.empty())
        Log.WaitFor(Wanted.back());
    F.Expect(Log.Seen() == Wanted, Context + ": live-region events from " + Described(P, Log.Seen()) + ", not " +
                                       Described(P, Wanted));
}

/* An accessible object's text in UTF-8, from a BSTR it handed out. */
std::string Utf8Of(BSTR Text)
{
    if (!Text)
        return "";
    const int nLength = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
    std::string Result(nLength > 0 ? nLength - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, -1, &Result[0], nLength, nullptr, nullptr);
    SysFreeString(Text);
    return Result;
}

std::string RoleText(DWORD dwRole)
{
    char szRole[128] = "";
    GetRoleTextA(dwRole, szRole, sizeof szRole);
    return szRole;
}

/* What oleacc gives a screen reader for a window's client object. */
struct Accessible {
    bool bFound = false;
    std::string Name, Value, Role;
};

Accessible AccessibleOf(HWND hWnd)
{
    Accessible Result;
    IAccessible *lpAcc = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void **>(&lpAcc));
    if (FAILED(hr) || !lpAcc)
        return Result;
    Result.bFound = true;
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    BSTR Text = nullptr;
    if (SUCCEEDED(lpAcc->get_accName(Self, &Text)))
        Result.Name = Utf8Of(Text);
    Text = nullptr;
    if (SUCCEEDED(lpAcc->get_accValue(Self, &Text)))
        Result.Value = Utf8Of(Text);
    VARIANT Role{};
    if (SUCCEEDED(lpAcc->get_accRole(Self, &Role)) && Role.vt == VT_I4)
        Result.Role = RoleText(Role.lVal);
    lpAcc->Release();
    return Result;
}

std::string Hex(HRESULT hr)
{
    char szHex[16] = "";
    std::snprintf(szHex, sizeof szHex, "0x%08lx", static_cast<unsigned long>(hr));
    return szHex;
}

/* Why this Windows' oleacc does not hand out a name set by dynamic
   annotation, tried on a field of the driver's own; empty when it does. */
std::string WhyAnnotationsUnseen()
{
    IAccPropServices *lpServices = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                  reinterpret_cast<void **>(&lpServices));
    if (FAILED(hr))
        return "there is no annotation service (CoCreateInstance answers " + Hex(hr) + ")";
    HWND hProbe = CreateWindowA("Edit", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    hr = lpServices->SetHwndPropStr(hProbe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"Annotated");
    std::string Why;
    if (FAILED(hr))
        Why = "IAccPropServices::SetHwndPropStr answers " + Hex(hr);
    else if (AccessibleOf(hProbe).Name != "Annotated")
        Why = "IAccPropServices::SetHwndPropStr answers " + Hex(hr) + ", but oleacc names the field " +
              Quoted(AccessibleOf(hProbe).Name) + ", not \"Annotated\"";
    MSAAPROPID Name = PROPID_ACC_NAME;
    lpServices->ClearHwndProps(hProbe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &Name, 1);
    DestroyWindow(hProbe);
    lpServices->Release();
    return Why;
}

std::string Shown(const Accessible &A)
{
    return "name " + Quoted(A.Name) + ", value " + Quoted(A.Value) + ", role " + Quoted(A.Role);
}

/* The About box's role, as oleacc gives it for its window. */
std::string WindowRole(HWND hWnd)
{
    IAccessible *lpWindow = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, OBJID_WINDOW, IID_IAccessible, reinterpret_cast<void **>(&lpWindow))))
        return "";
    VARIANT Self{}, Role{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    const bool bRole = SUCCEEDED(lpWindow->get_accRole(Self, &Role)) && Role.vt == VT_I4;
    lpWindow->Release();
    return bRole ? RoleText(Role.lVal) : "";
}

/* The About box's notice is the name of one of its children, a static
   text, which a screen reader reads with the dialog when it opens. Windows
   says a dialog opened (EVENT_SYSTEM_DIALOGSTART) and gives its window the
   dialog's role; what this Windows does is printed, not required: Wine 8
   does neither. */
void CheckAboutNotice(ProgramUnderTest &P, Findings &F)
{
    WinEventLog Opened(P.ProcessId(), EVENT_SYSTEM_DIALOGSTART, OBJID_WINDOW);
    HWND hAbout = nullptr;
    if (!F.Expect(ChooseFirstMenuItem(P.Main(), 1), "Help > About could not be chosen") ||
        !F.Expect(WaitUntil([&] { return (hAbout = P.WindowTitled("About Velmora")) != nullptr; }), "no About box appeared"))
        return;
    const char NOTICE[] = "Velmora SWR Calculator\nby the Velmora developers";
    std::string Names;
    bool bFound = false;
    for (HWND hWnd = GetWindow(hAbout, GW_CHILD); hWnd; hWnd = GetWindow(hWnd, GW_HWNDNEXT)) {
        const Accessible A = AccessibleOf(hWnd);
        bFound = bFound || A.Name == NOTICE;
        Names += " " + Shown(A) + ";";
    }
    F.Expect(bFound, "no child of the About box is named with its notice:" + Names);
    /* Told before the box was shown, so before it was found. */
    std::printf("           the About box: role %s, EVENT_SYSTEM_DIALOGSTART %s\n", Quoted(WindowRole(hAbout)).c_str(),
                Opened.Saw(hAbout) ? "seen" : "not seen");
    PressKey(VK_SPACE);
    F.Expect(WaitUntil([&] { return !IsWindow(hAbout); }), "the About box stayed open");
}

} // namespace

void CheckLiveRegions(ProgramUnderTest &P, Findings &F)
{
    WinEventLog Log(P.ProcessId(), EVENT_OBJECT_LIVEREGIONCHANGED);
    if (!F.Expect(Log.Hooked(), "no WinEvent hook could be set"))
        return;
    TypeText("100");
    PressKey(VK_TAB);
    TypeText("4");
    ExpectEvents(F, P, Log, "Calculate with a new result", [&] { Click(P.Item(IDC_CALCULATE)); }, {IDC_RESULT});
    F.Expect(P.ItemText(IDC_RESULT) == TYPICAL_RESULT, "the result line reads " + Quoted(P.ItemText(IDC_RESULT)));
    /* A step from the up arrow, with the focus on Calculate; the unchanged
       result before it tells nothing. */
    ExpectEvents(
        F, P, Log, "Calculate again, then a step up",
        [&] {
            Click(P.Item(IDC_CALCULATE));
            ClickScrollArrow(P.Item(IDC_FWDSPIN), true);
        },
        {IDC_FWDPWR});
    /* The reverse field at 0 steps no lower: nothing changed, nothing told. */
    Click(P.Item(IDC_REVPWR));
    PressKey(VK_HOME);
    PressKey(VK_END, false, true);
    PressKey(VK_DELETE);
    TypeText("0");
    ExpectEvents(F, P, Log, "Calculate with 0 reflected", [&] { Click(P.Item(IDC_CALCULATE)); }, {IDC_RESULT});
    ExpectEvents(
        F, P, Log, "a step down at 0, then a step up",
        [&] {
            ClickScrollArrow(P.Item(IDC_REVSPIN), false);
            ClickScrollArrow(P.Item(IDC_FWDSPIN), true);
        },
        {IDC_FWDPWR});
    F.Expect(P.ItemText(IDC_REVPWR) == "0.00    ", "the reverse field reads " + Quoted(P.ItemText(IDC_REVPWR)));
    /* A field with the focus is read by its own change of value. */
    Click(P.Item(IDC_FWDPWR));
    const std::string Before = P.ItemText(IDC_FWDPWR);
    ExpectEvents(
        F, P, Log, "a step of the focused field, then one of the other",
        [&] {
            ClickScrollArrow(P.Item(IDC_FWDSPIN), true);
            WaitUntil([&] { return P.ItemText(IDC_FWDPWR) != Before; });
            F.Expect(P.Focus() == P.Item(IDC_FWDPWR), "a click on an arrow took the focus from the field");
            ClickScrollArrow(P.Item(IDC_REVSPIN), true);
        },
        {IDC_REVPWR});
    Click(P.Item(IDC_CLOSE));
}

void CheckAccessibleNames(ProgramUnderTest &P, Findings &F)
{
    /* oleacc hands its objects out through COM. */
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const struct {
        int nId;
        const char *lpName;
        bool bAnnotated; /* named by the layer, not by Windows */
    } Controls[] = {
        {IDC_FWDPWR, "Forward Power", true},        {IDC_REVPWR, "Reverse Power", true},
        {IDC_CALCULATE, "Calculate", false},        {IDC_CLOSE, "Close", false},
        {IDC_FWDSPIN, "Step Forward Power", true}, {IDC_REVSPIN, "Step Reverse Power", true},
    };
    /* Where oleacc hands out no annotation, only the names Windows gives
       by itself can be seen; a later one that does shows the layer's. */
    const std::string WhyUnseen = WhyAnnotationsUnseen();
    if (!WhyUnseen.empty())
        std::printf("         not seen here: the names the program annotates, since %s; oleacc gives:\n", WhyUnseen.c_str());
    for (const auto &Control : Controls) {
        const Accessible A = AccessibleOf(P.Item(Control.nId));
        if (!F.Expect(A.bFound, std::string("no accessible object for ") + Control.lpName))
            continue;
        F.Expect(!A.Role.empty(), std::string(Control.lpName) + " has no role");
        if (Control.bAnnotated && !WhyUnseen.empty())
            std::printf("           %s: %s\n", Control.lpName, Shown(A).c_str());
        else
            F.Expect(A.Name == Control.lpName, std::string(Control.lpName) + ": " + Shown(A));
    }
    TypeText("100");
    PressKey(VK_TAB);
    TypeText("4");
    Click(P.Item(IDC_CALCULATE));
    WaitUntil([&] { return P.ItemText(IDC_RESULT) == TYPICAL_RESULT; });
    /* The layer names the result line after its text, which a live region
       is read by; oleacc gives the text as the line's value anyway. */
    const Accessible Result = AccessibleOf(P.Item(IDC_RESULT));
    const bool bNamed = Result.Name == TYPICAL_RESULT;
    F.Expect((bNamed || (!WhyUnseen.empty() && Result.Value == TYPICAL_RESULT)) && !Result.Role.empty(),
             "the result line: " + Shown(Result));
    if (!WhyUnseen.empty())
        std::printf("           the result line: %s\n", Shown(Result).c_str());
    CheckAboutNotice(P, F);
    Click(P.Item(IDC_CLOSE));
    CoUninitialize();
}

namespace {

/* Where the annotation service's class names its DLL. */
const char SERVICE_SERVER[] = "Software\\Classes\\CLSID\\{B5F8350B-0548-48B1-A6EE-88BD00B4A5E7}\\InprocServer32";

/* velmora_annotation_recorder.dll, beside the driver. */
std::string RecorderPath()
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string Path = szPath;
    return Path.substr(0, Path.find_last_of('\\') + 1) + "velmora_annotation_recorder.dll";
}

/* The recorder stands for the annotation service while this lives: the
   machine's class names it in place of Windows' DLL, which is named again
   after. (Wine takes no user's class before the machine's.) */
class RecorderRegistered {
public:
    explicit RecorderRegistered(const std::string &Dll)
    {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SERVICE_SERVER, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
            return;
        DWORD nSize = sizeof szPrevious - 1;
        bRegistered = RegQueryValueExA(hKey, nullptr, nullptr, nullptr, reinterpret_cast<BYTE *>(szPrevious), &nSize) ==
                          ERROR_SUCCESS &&
                      Set(Dll.c_str());
    }
    ~RecorderRegistered()
    {
        if (bRegistered)
            Set(szPrevious);
        if (hKey)
            RegCloseKey(hKey);
    }
    RecorderRegistered(const RecorderRegistered &) = delete;
    RecorderRegistered &operator=(const RecorderRegistered &) = delete;
    bool Registered() const { return bRegistered; }

private:
    bool Set(const char *lpDll)
    {
        return RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(lpDll), lstrlenA(lpDll) + 1) ==
               ERROR_SUCCESS;
    }
    HKEY hKey = nullptr;
    char szPrevious[MAX_PATH + 1] = "";
    bool bRegistered = false;
};

std::vector<std::string> LinesOf(const std::string &Path)
{
    std::vector<std::string> Lines;
    std::ifstream File(Path);
    for (std::string Line; std::getline(File, Line);)
        Lines.push_back(Line);
    return Lines;
}

} // namespace

void CheckAnnotations(const std::string &Exe, Findings &F)
{
    const std::string Dll = RecorderPath(), Log = Dll + ".log";
    DeleteFileA(Log.c_str());
    {
        const RecorderRegistered Recorder(Dll);
        if (!F.Expect(Recorder.Registered(), "the recorder could not be registered"))
            return;
        ProgramUnderTest P;
        std::string Why;
        const bool bStarted = P.Start(Exe, Why);
        if (!F.Expect(bStarted, Why))
            return;
        TypeText("100");
        PressKey(VK_TAB);
        TypeText("4");
        Click(P.Item(IDC_CALCULATE));
        F.Expect(WaitUntil([&] { return P.ItemText(IDC_RESULT) == TYPICAL_RESULT; }), "Calculate gave no result");
        Click(P.Item(IDC_CLOSE));
        DWORD nExitCode = 0;
        F.Expect(P.WaitForExit(nExitCode), "the program did not end");
    }
    const std::vector<std::string> Lines = LinesOf(Log);
    if (!F.Expect(!Lines.empty(), "the program asked the annotation service nothing (or the recorder was not used)"))
        return;
    std::string All;
    for (const std::string &Line : Lines)
        All += " [" + Line + "]";
    /* Every control's id is the template's; "live ... 1" is polite. */
    const std::string Wanted[] = {
        "name 102 Forward Power", "name 103 Reverse Power", "name 106 Step Forward Power", "name 107 Step Reverse Power",
        "name 108 Result",        "live 108 1",             "live 102 1",                 "live 103 1",
        std::string("name 108 ") + TYPICAL_RESULT,
    };
    for (const std::string &Line : Wanted)
        F.Expect(std::find(Lines.begin(), Lines.end(), Line) != Lines.end(), "not annotated: " + Quoted(Line) + "; asked:" + All);
    /* Windows names the buttons by their text; the layer leaves them alone. */
    for (const std::string &Line : Lines)
        F.Expect(Line.rfind("name 104", 0) != 0 && Line.rfind("name 105", 0) != 0 && Line.rfind("other", 0) != 0,
                 "annotated besides: " + Quoted(Line));
}
