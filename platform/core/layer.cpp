// layer.cpp: the handle table, the program's instance and resources, the backend in use, and RunOn.
#include "layer.h"

#include <cstdint>

namespace win16 {

namespace {

Backend *lpCurrentBackend;

/* The state lives as long as the process: a program may end with exit()
   from inside a dialog procedure, and nothing must be torn down under it. */
struct LayerState {
    HandleTable Table;
    HINSTANCE hInstance = 0;
    HICON hClassIcon = 0;
    bool bResourcesRead = false;
    std::optional<ResourceImage> Image;
};

LayerState &State()
{
    static LayerState *lpState = new LayerState;
    return *lpState;
}

} // namespace

HANDLE HandleTable::Add(std::unique_ptr<Object> lpObject)
{
    for (int nTries = 0; nTries < 0x10000; ++nTries) {
        HANDLE h = Next;
        Next = Next == 0xFFFF ? 0x0100 : Next + 1;
        if (h != 0 && !Objects.count(h)) {
            Objects.emplace(h, std::move(lpObject));
            return h;
        }
    }
    return 0;
}

void HandleTable::Remove(HANDLE h) { Objects.erase(h); }

Object *HandleTable::Find(HANDLE h, ObjectKind Kind) const
{
    auto It = Objects.find(h);
    if (It == Objects.end() || It->second->Kind != Kind)
        return nullptr;
    return It->second.get();
}

std::vector<HANDLE> HandleTable::All() const
{
    std::vector<HANDLE> Result;
    for (const auto &[h, lpObject] : Objects)
        Result.push_back(h);
    return Result;
}

HandleTable &Handles() { return State().Table; }

WindowObject *FindWindow(HWND hWnd) { return static_cast<WindowObject *>(Handles().Find(hWnd, ObjectKind::Window)); }

WindowObject *FindDialog(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    return lpWnd && lpWnd->Control == ControlKind::Dialog ? lpWnd : nullptr;
}

MenuObject *FindMenu(HMENU hMenu) { return static_cast<MenuObject *>(Handles().Find(hMenu, ObjectKind::Menu)); }

IconObject *FindIcon(HICON hIcon) { return static_cast<IconObject *>(Handles().Find(hIcon, ObjectKind::Icon)); }

HINSTANCE ProgramInstance()
{
    LayerState &S = State();
    if (!S.hInstance)
        S.hInstance = S.Table.Add(std::make_unique<Object>(ObjectKind::Instance));
    return S.hInstance;
}

bool IsProgramInstance(HINSTANCE hInstance) { return hInstance != 0 && hInstance == State().hInstance; }

const ResourceImage *Resources()
{
    LayerState &S = State();
    if (!S.bResourcesRead) {
        S.bResourcesRead = true;
        S.Image = ResourceImage::Parse(ProgramResources());
    }
    return S.Image ? &*S.Image : nullptr;
}

std::optional<ResourceId> NameOf(LPCSTR lpszName)
{
    ResourceId Id;
    std::uintptr_t Value = reinterpret_cast<std::uintptr_t>(lpszName);
    if (Value == 0)
        return std::nullopt;
    if (Value <= 0xFFFF) {
        Id.IsOrdinal = true;
        Id.Ordinal = static_cast<std::uint16_t>(Value);
    } else
        Id.Name = lpszName;
    return Id;
}

std::span<const std::uint8_t> FindResource(std::uint16_t Type, const ResourceId &Name)
{
    const ResourceImage *lpImage = Resources();
    if (!lpImage)
        return {};
    return Name.IsOrdinal ? lpImage->Find(Type, Name.Ordinal) : lpImage->Find(Type, Name.Name);
}

HICON &ClassIcon() { return State().hClassIcon; }

void SetBackend(Backend *lpBackend) { lpCurrentBackend = lpBackend; }

Backend *CurrentBackend() { return lpCurrentBackend; }

namespace {

/* The handles go first, so that nothing the windows report on their way
   out reaches a procedure. */
void FreeEverything()
{
    HandleTable &Table = Handles();
    std::vector<HWND> Dialogs;
    for (HANDLE h : Table.All()) {
        if (FindDialog(h))
            Dialogs.push_back(h);
        if (h != State().hInstance)
            Table.Remove(h);
    }
    State().hClassIcon = 0;
    ForgetLoadedIcons();
    if (lpCurrentBackend)
        for (HWND hDlg : Dialogs)
            lpCurrentBackend->DestroyWindow(hDlg);
    EmptyQueue();
    ForgetScrollHold();
}

} // namespace

int RunOn(Backend &OnBackend, const std::function<int()> &Program)
{
    Backend *lpBefore = lpCurrentBackend;
    SetBackend(&OnBackend);
    ProgramInstance();
    const int nResult = Program();
    FreeEverything();
    SetBackend(lpBefore);
    return nResult;
}

} // namespace win16
