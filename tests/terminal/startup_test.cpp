// startup_test.cpp: where the built velmora shows itself: the terminal when no display can be opened, else one line saying it cannot.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/* An X display that no server answers. */
const char *const UNREACHABLE_DISPLAY = ":97";

bool DisplayAnswers() { return access("/tmp/.X11-unix/X97", F_OK) == 0; }

std::vector<char *> Pointers(std::vector<std::string> &Strings)
{
    std::vector<char *> Result;
    for (std::string &S : Strings)
        Result.push_back(S.data());
    Result.push_back(nullptr);
    return Result;
}

[[noreturn]] void RunVelmora(std::vector<std::string> Environment)
{
    std::vector<std::string> Arguments = {VELMORA_PATH};
    Environment.push_back("PATH=/usr/bin:/bin");
    execve(VELMORA_PATH, Pointers(Arguments).data(), Pointers(Environment).data());
    _exit(127);
}

struct Outcome {
    int nStatus = -1;
    std::string Output;
};

/* velmora with standard input from /dev/null and its output to a pipe. */
Outcome RunWithoutTerminal(const std::vector<std::string> &Environment)
{
    Outcome Result;
    int Output[2];
    if (pipe(Output) != 0)
        return Result;
    pid_t nChild = fork();
    if (nChild == 0) {
        int nNull = open("/dev/null", O_RDONLY);
        dup2(nNull, STDIN_FILENO);
        dup2(Output[1], STDOUT_FILENO);
        dup2(Output[1], STDERR_FILENO);
        close(Output[0]);
        RunVelmora(Environment);
    }
    close(Output[1]);
    char Buffer[512];
    ssize_t nRead;
    while ((nRead = read(Output[0], Buffer, sizeof Buffer)) > 0)
        Result.Output.append(Buffer, static_cast<size_t>(nRead));
    close(Output[0]);
    waitpid(nChild, &Result.nStatus, 0);
    return Result;
}

TEST(Startup, WithNeitherADisplayNorATerminalItSaysSoInOneLineAndFails)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    const std::vector<std::string> Cases[] = {
        {},
        {std::string("DISPLAY=") + UNREACHABLE_DISPLAY},
        {"WAYLAND_DISPLAY=/nonexistent/wayland-9"},
    };
    for (const std::vector<std::string> &Environment : Cases) {
        Outcome Result = RunWithoutTerminal(Environment);
        std::string Name = Environment.empty() ? "no display named" : Environment[0];
        ASSERT_TRUE(WIFEXITED(Result.nStatus)) << Name << ": it did not abort";
        EXPECT_EQ(1, WEXITSTATUS(Result.nStatus)) << Name;
        EXPECT_EQ("velmora: no graphical display can be opened and standard input and output are not a terminal\n", Result.Output)
            << Name;
    }
}

TEST(Startup, AnUnreachableDisplayFallsBackToTheTerminalAndCloseEndsItWithZero)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    winsize Size{24, 80, 0, 0};
    int nMaster = -1;
    pid_t nChild = forkpty(&nMaster, nullptr, nullptr, &Size);
    ASSERT_GE(nChild, 0);
    if (nChild == 0)
        RunVelmora({"TERM=xterm", std::string("DISPLAY=") + UNREACHABLE_DISPLAY});
    /* Its screen: the dialog's caption once it is drawn, then Tab to Close
       and Enter, then whatever comes until the program has gone. */
    std::string Output;
    char Buffer[4096];
    bool bTyped = false;
    for (;;) {
        ssize_t nRead = read(nMaster, Buffer, sizeof Buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        Output.append(Buffer, static_cast<size_t>(nRead));
        if (!bTyped && Output.find("Forward Power:") != std::string::npos) {
            ASSERT_EQ(4, write(nMaster, "\t\t\t\r", 4));
            bTyped = true;
        }
    }
    close(nMaster);
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    EXPECT_TRUE(bTyped) << "the dialog was drawn in the terminal:\n" << Output;
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(0, WEXITSTATUS(nStatus));
    size_t nEntered = Output.rfind("\x1b[?1049h");
    ASSERT_NE(std::string::npos, nEntered);
    EXPECT_NE(std::string::npos, Output.find("\x1b[?1049l", nEntered)) << "the terminal given back";
}

} // namespace
