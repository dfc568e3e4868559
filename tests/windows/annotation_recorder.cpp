/* annotation_recorder.cpp: velmora_annotation_recorder.dll, a stand-in for Windows' annotation service (IAccPropServices) that writes down what velmora.exe asks of it, for the driver to read. */
/*
 * Wine's own service refuses every annotation, so what the program
 * annotates cannot be read back through oleacc there. The driver registers
 * this DLL for the service's class for the current user while one run of
 * the program lasts; the DLL appends a line for each control's annotation
 * to the file named as itself with ".log" added:
 *   name <control id> <text>      a name (PROPID_ACC_NAME)
 *   live <control id> <value>     UI Automation's LiveSetting
 *   clear <control id>            the control's annotations taken off
 *   other <control id>            any other property
 * and answers each with S_OK; what the program never calls answers E_NOTIMPL.
 */
#include <windows.h>

#include <initguid.h>
#include <oleacc.h>

#include <cstdio>

namespace {

HMODULE hThisModule;
const GUID LIVE_SETTING = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};

void Append(const char *lpKind, HWND hWnd, const char *lpRest)
{
    char szLog[MAX_PATH + 8] = "";
    const DWORD nLength = GetModuleFileNameA(hThisModule, szLog, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    lstrcatA(szLog, ".log");
    if (FILE *lpFile = std::fopen(szLog, "a")) {
        std::fprintf(lpFile, "%s %d%s%s\n", lpKind, GetDlgCtrlID(hWnd), *lpRest ? " " : "", lpRest);
        std::fclose(lpFile);
    }
}

class Recorder final : public IAccPropServices {
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void **ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IAccPropServices) {
            *ppv = static_cast<IAccPropServices *>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return InterlockedIncrement(&nRefs); }
    ULONG WINAPI Release() override
    {
        const LONG nLeft = InterlockedDecrement(&nRefs);
        if (nLeft == 0)
            delete this;
        return nLeft;
    }
    HRESULT WINAPI SetHwndProp(HWND hWnd, DWORD, DWORD, MSAAPROPID idProp, VARIANT var) override
    {
        char szValue[16] = "";
        std::snprintf(szValue, sizeof szValue, "%ld", var.vt == VT_I4 ? static_cast<long>(var.lVal) : -1L);
        Append(idProp == LIVE_SETTING ? "live" : "other", hWnd, idProp == LIVE_SETTING ? szValue : "");
        return S_OK;
    }
    HRESULT WINAPI SetHwndPropStr(HWND hWnd, DWORD, DWORD, MSAAPROPID idProp, LPCWSTR lpText) override
    {
        char szText[512] = "";
        WideCharToMultiByte(CP_UTF8, 0, lpText, -1, szText, sizeof szText, nullptr, nullptr);
        Append(idProp == PROPID_ACC_NAME ? "name" : "other", hWnd, idProp == PROPID_ACC_NAME ? szText : "");
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hWnd, DWORD, DWORD, const MSAAPROPID *, int) override
    {
        Append("clear", hWnd, "");
        return S_OK;
    }
    HRESULT WINAPI SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *, DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *, DWORD *) override { return E_NOTIMPL; }

private:
    LONG nRefs = 1;
};

class Factory : public IClassFactory {
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void **ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory *>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI CreateInstance(IUnknown *lpOuter, REFIID riid, void **ppv) override
    {
        if (lpOuter)
            return CLASS_E_NOAGGREGATION;
        auto *lpRecorder = new Recorder;
        const HRESULT hr = lpRecorder->QueryInterface(riid, ppv);
        lpRecorder->Release();
        return hr;
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
};

Factory TheFactory;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        hThisModule = hInstance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv)
{
    if (rclsid != CLSID_AccPropServices)
        return CLASS_E_CLASSNOTAVAILABLE;
    return TheFactory.QueryInterface(riid, ppv);
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
