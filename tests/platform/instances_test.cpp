// instances_test.cpp: procedure instances: made, called through, released, and the mistakes of releasing them.
#include "layer_fixture.h"

namespace {

int nCalls;

INT_PTR CALLBACK CountingProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    ++nCalls;
    return uMsg == WM_INITDIALOG;
}

TEST(ProcInstance, AnInstanceForwardsToItsProcedureUntilReleased)
{
    int nLive = Win16LiveProcInstances(), nFaults = Win16ProcInstanceFaults();
    FARPROC lpInstance = MakeProcInstance(reinterpret_cast<FARPROC>(CountingProc), Instance());
    ASSERT_NE(nullptr, lpInstance);
    EXPECT_NE(reinterpret_cast<FARPROC>(CountingProc), lpInstance) << "an instance is a callable of its own";
    EXPECT_EQ(nLive + 1, Win16LiveProcInstances());
    nCalls = 0;
    HWND hDlg = CreateDialog(Instance(), "velmora", 0, reinterpret_cast<DLGPROC>(lpInstance));
    ASSERT_NE(0, hDlg);
    EXPECT_EQ(1, nCalls) << "WM_INITDIALOG through the instance";
    DestroyWindow(hDlg);
    FreeProcInstance(lpInstance);
    EXPECT_EQ(nLive, Win16LiveProcInstances());
    EXPECT_FALSE(reinterpret_cast<DLGPROC>(lpInstance)(0, WM_INITDIALOG, 0, 0)) << "a released instance refuses the call";
    EXPECT_EQ(2, nCalls);
    EXPECT_EQ(nFaults + 1, Win16ProcInstanceFaults());
}

TEST(ProcInstance, ReleasingAnUnknownOrReleasedInstanceIsCaught)
{
    int nFaults = Win16ProcInstanceFaults();
    FARPROC lpInstance = MakeProcInstance(reinterpret_cast<FARPROC>(CountingProc), Instance());
    FreeProcInstance(lpInstance);
    int nLive = Win16LiveProcInstances();
    FreeProcInstance(lpInstance);
    FreeProcInstance(reinterpret_cast<FARPROC>(CountingProc));
    FreeProcInstance(nullptr);
    EXPECT_EQ(nFaults + 3, Win16ProcInstanceFaults());
    EXPECT_EQ(nLive, Win16LiveProcInstances());
}

TEST(ProcInstance, InstancesAreMadeOnlyForTheProgramsInstanceAndRunOut)
{
    EXPECT_EQ(nullptr, MakeProcInstance(reinterpret_cast<FARPROC>(CountingProc), 0));
    EXPECT_EQ(nullptr, MakeProcInstance(nullptr, Instance()));
    std::vector<FARPROC> Made;
    while (FARPROC lpInstance = MakeProcInstance(reinterpret_cast<FARPROC>(CountingProc), Instance()))
        Made.push_back(lpInstance);
    EXPECT_GE(Made.size(), 16u);
    for (FARPROC lpInstance : Made)
        FreeProcInstance(lpInstance);
    EXPECT_EQ(0, Win16LiveProcInstances());
}

} // namespace
