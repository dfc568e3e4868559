// startup_test.cpp: how the built velmora starts: its command line, the displays it tries, the window module it loads, then the terminal when no window can open (with one line saying why), else one line saying it cannot.
#include "backend_module.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <csignal>
#include <string>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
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

[[noreturn]] void RunVelmora(std::vector<std::string> Environment, std::vector<std::string> Arguments = {})
{
    Arguments.insert(Arguments.begin(), VELMORA_PATH);
    Environment.push_back("PATH=/usr/bin:/bin");
    execve(VELMORA_PATH, Pointers(Arguments).data(), Pointers(Environment).data());
    _exit(127);
}

/* What a velmora run on a pty shows until it ends, Close pressed once its
   dialog is drawn; Check runs on the running process first. */
struct TerminalRun {
    std::string Output;
    int nStatus = -1;
    bool bDrawn = false;
};

TerminalRun RunInTerminalUntilClosed(const char *lpPath, std::vector<std::string> Environment,
                                     const std::function<void(pid_t)> &Check = {})
{
    TerminalRun Run;
    winsize Size{24, 80, 0, 0};
    int nMaster = -1;
    pid_t nChild = forkpty(&nMaster, nullptr, nullptr, &Size);
    if (nChild == 0) {
        Environment.push_back("PATH=/usr/bin:/bin");
        std::vector<std::string> Arguments = {lpPath};
        execve(lpPath, Pointers(Arguments).data(), Pointers(Environment).data());
        _exit(127);
    }
    char Buffer[4096];
    for (;;) {
        ssize_t nRead = read(nMaster, Buffer, sizeof Buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        Run.Output.append(Buffer, static_cast<size_t>(nRead));
        if (!Run.bDrawn && Run.Output.find("Forward Power:") != std::string::npos) {
            Run.bDrawn = true;
            if (Check)
                Check(nChild);
            (void)!write(nMaster, "\t\t\t\r", 4);
        }
    }
    close(nMaster);
    waitpid(nChild, &Run.nStatus, 0);
    return Run;
}

struct Outcome {
    int nStatus = -1;
    std::string Output, Errors;
};

std::string ReadAll(int nFd)
{
    std::string Text;
    char Buffer[512];
    ssize_t nRead;
    while ((nRead = read(nFd, Buffer, sizeof Buffer)) > 0 || (nRead < 0 && errno == EINTR))
        if (nRead > 0)
            Text.append(Buffer, static_cast<size_t>(nRead));
    close(nFd);
    return Text;
}

/* velmora with standard input from /dev/null, its output and its errors
   each to a file of their own. */
Outcome RunWithoutTerminal(const std::vector<std::string> &Environment, const std::vector<std::string> &Arguments = {})
{
    Outcome Result;
    FILE *lpOutput = tmpfile(), *lpErrors = tmpfile();
    if (!lpOutput || !lpErrors)
        return Result;
    pid_t nChild = fork();
    if (nChild == 0) {
        int nNull = open("/dev/null", O_RDONLY);
        dup2(nNull, STDIN_FILENO);
        dup2(fileno(lpOutput), STDOUT_FILENO);
        dup2(fileno(lpErrors), STDERR_FILENO);
        RunVelmora(Environment, Arguments);
    }
    waitpid(nChild, &Result.nStatus, 0);
    for (auto [lpFile, lpText] : {std::pair{lpOutput, &Result.Output}, std::pair{lpErrors, &Result.Errors}}) {
        lseek(fileno(lpFile), 0, SEEK_SET);
        *lpText = ReadAll(dup(fileno(lpFile)));
        fclose(lpFile);
    }
    return Result;
}

TEST(Startup, WithNeitherADisplayNorATerminalItSaysSoInOneLineAndFails)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    const struct {
        std::vector<std::string> Environment;
        std::string Why;
    } Cases[] = {
        {{}, "no graphical display can be opened"},
        {{std::string("DISPLAY=") + UNREACHABLE_DISPLAY}, "the X display ':97' cannot be opened"},
        {{"WAYLAND_DISPLAY=/nonexistent/wayland-9"}, "the Wayland display '/nonexistent/wayland-9' cannot be opened"},
        {{std::string("DISPLAY=") + UNREACHABLE_DISPLAY, "WAYLAND_DISPLAY=/nonexistent/wayland-9"},
         "the X display ':97' cannot be opened and the Wayland display '/nonexistent/wayland-9' cannot be opened"},
        /* A platform Qt cannot load used to abort inside Qt (status 134). */
        {{"QT_QPA_PLATFORM=bogus"}, "the Qt platform 'bogus' cannot be used"},
        {{"QT_QPA_PLATFORM=bogus;xcb", std::string("DISPLAY=") + UNREACHABLE_DISPLAY},
         "the Qt platform 'bogus;xcb' cannot be used"},
    };
    for (const auto &Case : Cases) {
        Outcome Result = RunWithoutTerminal(Case.Environment);
        std::string Name = Case.Environment.empty() ? "no display named" : Case.Environment[0];
        ASSERT_TRUE(WIFEXITED(Result.nStatus)) << Name << ": it did not abort";
        EXPECT_EQ(1, WEXITSTATUS(Result.nStatus)) << Name;
        EXPECT_EQ("", Result.Output) << Name;
        EXPECT_EQ("velmora: " + Case.Why + " and standard input and output are not a terminal\n", Result.Errors)
            << Name;
    }
}

/* No display and no terminal: an argument that slipped through would end
   in the refusal to start (status 1), never in a window. */
TEST(Startup, TheCommandLineIsAnsweredBeforeAnythingOpens)
{
    const std::string Hint = "Try 'velmora --help'.\n";
    const std::string Version = std::string("velmora ") + VELMORA_VERSION + "\n";
    const struct {
        std::vector<std::string> Arguments;
        int nStatus;
        std::string Output, Errors; /* "usage" stands for the help text */
    } Cases[] = {
        {{"--version"}, 0, Version, ""},
        {{"--help"}, 0, "usage", ""},
        {{"-h"}, 0, "usage", ""},
        {{"-h", "--version"}, 0, "usage", ""},
        {{"--help", "--version"}, 0, "usage", ""},
        {{"--version", "--version"}, 0, Version, ""},
        {{"--bogus"}, 2, "", "velmora: unrecognized option '--bogus'\n" + Hint},
        {{"-platform", "bogus"}, 2, "", "velmora: unrecognized option '-platform'\n" + Hint},
        {{"--version", "--bogus"}, 2, "", "velmora: unrecognized option '--bogus'\n" + Hint},
        {{"--help", "velmora.txt"}, 2, "", "velmora: unexpected argument 'velmora.txt'\n" + Hint},
        {{"-"}, 2, "", "velmora: unexpected argument '-'\n" + Hint},
        {{"--", "--version"}, 2, "", "velmora: unexpected argument '--version'\n" + Hint},
        {{"--"}, 1, "", "velmora: no graphical display can be opened and standard input and output are not a terminal\n"},
        {{"--vers"}, 2, "", "velmora: unrecognized option '--vers'\n" + Hint},
        {{"-help"}, 2, "", "velmora: unrecognized option '-help'\n" + Hint},
        /* Quoted, an argument never drives the terminal: controls, C1
           controls and ill-formed UTF-8 are escaped, a backslash doubled,
           printable text of any script kept. */
        {{"\x1b[31mred"}, 2, "", "velmora: unexpected argument '\\x1B[31mred'\n" + Hint},
        {{"--\x1b]0;title\x07"}, 2, "", "velmora: unrecognized option '--\\x1B]0;title\\x07'\n" + Hint},
        {{"\xc2\x9b" "2J\r\n\x7f"}, 2, "", "velmora: unexpected argument '\\xC2\\x9B2J\\x0D\\x0A\\x7F'\n" + Hint},
        {{"\xff\xe2\x82 C:\\"}, 2, "", "velmora: unexpected argument '\\xFF\\xE2\\x82 C:\\\\'\n" + Hint},
        {{"Leistung-\xc3\xbc\xe2\x82\xac"}, 2, "", "velmora: unexpected argument 'Leistung-\xc3\xbc\xe2\x82\xac'\n" + Hint},
    };
    for (const auto &Case : Cases) {
        std::string Line;
        for (const std::string &Argument : Case.Arguments)
            Line += " " + Argument;
        Outcome Result = RunWithoutTerminal({}, Case.Arguments);
        ASSERT_TRUE(WIFEXITED(Result.nStatus)) << Line;
        EXPECT_EQ(Case.nStatus, WEXITSTATUS(Result.nStatus)) << Line;
        if (Case.Output == "usage") {
            EXPECT_TRUE(Result.Output.starts_with("Usage: velmora [-h | --help | --version]\n")) << Line << "\n" << Result.Output;
            EXPECT_NE(std::string::npos, Result.Output.find("Velmora: standing-wave-ratio (SWR) calculator")) << Line;
            EXPECT_NE(std::string::npos, Result.Output.find("  -h, --help     show this help and exit\n")) << Line;
        } else {
            EXPECT_EQ(Case.Output, Result.Output) << Line;
        }
        EXPECT_EQ(Case.Errors, Result.Errors) << Line;
    }
}

TEST(Startup, AnAnswerThatCannotBeWrittenIsAFailure)
{
    pid_t nChild = fork();
    if (nChild == 0) {
        int nFull = open("/dev/full", O_WRONLY);
        dup2(nFull, STDOUT_FILENO);
        int nNull = open("/dev/null", O_WRONLY);
        dup2(nNull, STDERR_FILENO);
        RunVelmora({}, {"--version"});
    }
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(1, WEXITSTATUS(nStatus));
}


} // namespace

namespace {

/* A terminal that cannot place the cursor gets the one-line refusal, as an
   unknown one does, and nothing drawn; the name is quoted escaped. */
TEST(Startup, ATerminalWithoutCursorAddressingIsRefusedInOneLine)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    const struct {
        const char *lpType, *lpShown;
    } Cases[] = {
        {"dumb", "dumb"},
        {"no-such-terminal", "no-such-terminal"},
        /* A TERM that cannot drive the terminal when quoted. */
        {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
    };
    for (const auto &[lpType, lpShown] : Cases) {
        winsize Size{24, 80, 0, 0};
        int nMaster = -1;
        pid_t nChild = forkpty(&nMaster, nullptr, nullptr, &Size);
        ASSERT_GE(nChild, 0);
        if (nChild == 0)
            RunVelmora({std::string("TERM=") + lpType});
        std::string Output;
        char Buffer[4096];
        ssize_t nRead;
        while ((nRead = read(nMaster, Buffer, sizeof Buffer)) > 0 || (nRead < 0 && errno == EINTR))
            if (nRead > 0)
                Output.append(Buffer, static_cast<size_t>(nRead));
        close(nMaster);
        int nStatus = 0;
        waitpid(nChild, &nStatus, 0);
        ASSERT_TRUE(WIFEXITED(nStatus)) << lpShown;
        EXPECT_EQ(1, WEXITSTATUS(nStatus)) << lpShown;
        EXPECT_EQ(std::string("velmora: cannot use the terminal (TERM=") + lpShown + ")\r\n", Output) << lpShown;
    }
}

} // namespace

namespace {

/* Started on a platform Qt cannot load, with a terminal: one line says so,
   and the program runs in the terminal. */
/* A platform Qt does load is used as asked, terminal or not. */
TEST(Startup, AQtPlatformThatLoadsIsUsedAsAsked)
{
    pid_t nChild = fork();
    if (nChild == 0) {
        int nNull = open("/dev/null", O_RDWR);
        dup2(nNull, STDIN_FILENO);
        dup2(nNull, STDOUT_FILENO);
        dup2(nNull, STDERR_FILENO);
        RunVelmora({"QT_QPA_PLATFORM=offscreen"});
    }
    /* Without a display or terminal it would have refused at once: the
       child must still be running a second later, its end would wake the
       wait at once. */
    int nChildFd = static_cast<int>(syscall(SYS_pidfd_open, nChild, 0));
    ASSERT_GE(nChildFd, 0);
    pollfd Ended{nChildFd, POLLIN, 0};
    EXPECT_EQ(0, poll(&Ended, 1, 1000)) << "velmora ended instead of opening its window offscreen";
    close(nChildFd);
    int nStatus = 0;
    kill(nChild, SIGTERM);
    waitpid(nChild, &nStatus, 0);
}

} // namespace

namespace {

/* The terminal never pays for Qt: velmora links no Qt library, and a run
   in the terminal loads none. */
TEST(Startup, TheTerminalRunLoadsNoQt)
{
    FILE *lpNeeded = popen("readelf -d " VELMORA_PATH, "r");
    ASSERT_NE(nullptr, lpNeeded);
    std::string Needed;
    char Line[512];
    while (fgets(Line, sizeof Line, lpNeeded))
        Needed += Line;
    pclose(lpNeeded);
    EXPECT_NE(std::string::npos, Needed.find("(NEEDED)")) << Needed;
    EXPECT_EQ(std::string::npos, Needed.find("libQt")) << Needed;

    std::string Maps;
    TerminalRun Run = RunInTerminalUntilClosed(VELMORA_PATH, {"TERM=xterm"}, [&](pid_t nChild) {
        std::ifstream File("/proc/" + std::to_string(nChild) + "/maps");
        Maps.assign(std::istreambuf_iterator<char>(File), {});
    });
    ASSERT_TRUE(Run.bDrawn) << Run.Output;
    EXPECT_FALSE(Maps.empty());
    EXPECT_EQ(std::string::npos, Maps.find("libQt")) << "a Qt library in the running terminal program";
    EXPECT_EQ(std::string::npos, Maps.find("win16-qt.so"));
}

/* A folder of the test's own, removed with all it holds. */
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        char szTemplate[] = "/tmp/velmora-startup.XXXXXX";
        if (mkdtemp(szTemplate))
            Path = szTemplate;
    }
    ~TemporaryFolder()
    {
        if (!Path.empty())
            std::filesystem::remove_all(Path);
    }
    std::string Path;
};

/* A copy of velmora staged under a prefix as an install lays it out, with
   whatever module files a case places around it. */
class StagedInstall {
public:
    StagedInstall() : Program(Prefix.Path + "/" INSTALLED_PROGRAM_DIR "/velmora")
    {
        Place(VELMORA_PATH, Program);
    }
    /* The first Size bytes of From (all of them when Size is npos) at To. */
    static void Place(const std::string &From, const std::string &To, size_t Size = std::string::npos)
    {
        std::filesystem::create_directories(std::filesystem::path(To).parent_path());
        std::filesystem::copy_file(From, To, std::filesystem::copy_options::overwrite_existing);
        if (Size != std::string::npos)
            std::filesystem::resize_file(To, Size);
    }
    TemporaryFolder Prefix;
    std::string Program;
};

/* Where the installed program finds its module, as its messages name it. */
std::string InstalledModule(const StagedInstall &Staged)
{
    return Staged.Prefix.Path + "/" INSTALLED_MODULE_DIR "/win16-qt.so";
}

/* Standard input, output and errors on /dev/null, in a server's child. */
void Silence()
{
    int nNull = open("/dev/null", O_RDWR);
    dup2(nNull, STDIN_FILENO);
    dup2(nNull, STDOUT_FILENO);
    dup2(nNull, STDERR_FILENO);
}

/* A server started for a test and stopped at its end. */
class Server {
public:
    ~Server()
    {
        if (nServer > 0) {
            kill(nServer, SIGTERM);
            waitpid(nServer, nullptr, 0);
        }
    }
    pid_t nServer = -1;
};

/* A live X server (Xvfb) on a display of its own with one screen. */
class LiveXServer : public Server {
public:
    LiveXServer()
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        nServer = fork();
        if (nServer == 0) {
            close(Pipe[0]);
            Silence();
            const std::string Fd = std::to_string(Pipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(Pipe[1]);
        /* Xvfb writes its display number and a new line once it takes
           clients, and keeps the pipe open. */
        std::string Number;
        char Digit;
        ssize_t nRead;
        while ((nRead = read(Pipe[0], &Digit, 1)) > 0 || (nRead < 0 && errno == EINTR))
            if (nRead > 0 && Digit == '\n')
                break;
            else if (nRead > 0)
                Number += Digit;
        close(Pipe[0]);
        if (!Number.empty())
            Display = ":" + Number;
    }
    std::string Display; /* empty when it did not start */
};

/* A live Wayland compositor (weston, headless) on a socket of its own. */
class LiveWaylandCompositor : public Server {
public:
    LiveWaylandCompositor() : Socket(Runtime.Path + "/wayland-live")
    {
        /* Weston says READY=1 on the notify socket once it takes clients. */
        const std::string Notify = Runtime.Path + "/notify";
        int nNotify = BoundSocket(SOCK_DGRAM, Notify);
        nServer = fork();
        if (nServer == 0) {
            Silence();
            setenv("XDG_RUNTIME_DIR", Runtime.Path.c_str(), 1);
            setenv("NOTIFY_SOCKET", Notify.c_str(), 1);
            execlp("weston", "weston", "--backend=headless-backend.so", "--socket=wayland-live", "--no-config",
                   "--idle-time=0", "--shell=fullscreen-shell.so", "--modules=systemd-notify.so",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        char Said[64] = "";
        ssize_t nRead;
        while ((nRead = recv(nNotify, Said, sizeof Said - 1, 0)) < 0 && errno == EINTR) {
        }
        close(nNotify);
        if (nRead <= 0 || std::string(Said, static_cast<size_t>(nRead)).find("READY=1") == std::string::npos)
            Socket.clear();
    }
    /* A Unix socket of the given type bound at Path, or -1. */
    static int BoundSocket(int nType, const std::string &Path)
    {
        int nSocket = socket(AF_UNIX, nType | SOCK_CLOEXEC, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::snprintf(Address.sun_path, sizeof Address.sun_path, "%s", Path.c_str());
        if (nSocket >= 0 && bind(nSocket, reinterpret_cast<sockaddr *>(&Address), sizeof Address) != 0) {
            close(nSocket);
            nSocket = -1;
        }
        return nSocket;
    }
    TemporaryFolder Runtime;
    std::string Socket; /* empty when it did not start */
};

/* A Unix socket that takes connections and never answers, where a
   Wayland compositor's would be. */
class SilentSocket {
public:
    SilentSocket() : Path(Folder.Path + "/wayland-silent")
    {
        nSocket = LiveWaylandCompositor::BoundSocket(SOCK_STREAM, Path);
        if (nSocket < 0 || listen(nSocket, 4) != 0)
            Path.clear();
    }
    ~SilentSocket()
    {
        if (nSocket >= 0)
            close(nSocket);
    }
    TemporaryFolder Folder;
    std::string Path; /* empty when it could not listen */
    int nSocket = -1;
};

/* Whenever no window can open, velmora runs in the terminal, saying why in
   one line when something was asked for that cannot be had, and Close ends
   it with status 0 and the terminal given back. */
void ExpectTheTerminalAfter(const TerminalRun &Run, const std::string &Name, const std::string &FirstLine)
{
    EXPECT_TRUE(Run.bDrawn) << Name << ": the dialog drawn in the terminal:\n" << Run.Output;
    if (!FirstLine.empty())
        EXPECT_TRUE(Run.Output.starts_with(FirstLine)) << Name << ":\n" << Run.Output;
    else
        EXPECT_TRUE(Run.Output.starts_with("\x1b")) << Name << ": no line before the screen";
    ASSERT_TRUE(WIFEXITED(Run.nStatus)) << Name;
    EXPECT_EQ(0, WEXITSTATUS(Run.nStatus)) << Name;
    size_t nEntered = Run.Output.rfind("\x1b[?1049h");
    ASSERT_NE(std::string::npos, nEntered) << Name;
    EXPECT_NE(std::string::npos, Run.Output.find("\x1b[?1049l", nEntered)) << Name << ": the terminal given back";
}

void ExpectTheModuleCalled(const TerminalRun &Run, const std::string &Name)
{
    ASSERT_TRUE(WIFEXITED(Run.nStatus)) << Name;
    EXPECT_EQ(STUB_CALLED_STATUS, WEXITSTATUS(Run.nStatus)) << Name << ": the module called:\n" << Run.Output;
    EXPECT_NE(std::string::npos, Run.Output.find("the stub window module was called")) << Name;
}

TEST(Startup, WithoutAWindowItRunsInTheTerminalSayingWhyInOneLine)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    const struct {
        const char *lpName;
        std::vector<std::string> Environment;
        std::string FirstLine; /* empty: none */
    } Cases[] = {
        {"no display named", {}, ""},
        {"a Qt platform Qt cannot load", {"QT_QPA_PLATFORM=bogus"},
         "velmora: the Qt platform 'bogus' cannot be used; running in the terminal\r\n"},
    };
    for (const auto &Case : Cases) {
        std::vector<std::string> Environment = Case.Environment;
        Environment.push_back("TERM=xterm");
        ExpectTheTerminalAfter(RunInTerminalUntilClosed(VELMORA_PATH, Environment), Case.lpName, Case.FirstLine);
    }
}

/* A display is used only when it answers as Qt needs it to: Qt aborts on a
   live X server's missing screen, and on a socket that is no compositor.
   Any other is said in one line, and the program runs in the terminal. The
   window module, a stub here, shows whether it was called. */
TEST(Startup, ADisplayIsUsedOnlyWhenItAnswersAsQtNeeds)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    LiveXServer X;
    ASSERT_FALSE(X.Display.empty()) << "Xvfb did not start";
    LiveWaylandCompositor Wayland;
    ASSERT_FALSE(Wayland.Socket.empty()) << "weston did not start";
    SilentSocket Silent;
    ASSERT_FALSE(Silent.Path.empty());
    StagedInstall Staged;
    StagedInstall::Place(STUB_MODULE_THIS_BUILD, InstalledModule(Staged));
    const std::string Then = "; running in the terminal\r\n";
    const struct {
        const char *lpName;
        std::vector<std::string> Environment;
        std::string FirstLine; /* empty: the module was called */
    } Cases[] = {
        {"a live X server", {"DISPLAY=" + X.Display}, ""},
        {"a live X server's missing screen", {"DISPLAY=" + X.Display + ".5"},
         "velmora: the X display '" + X.Display + ".5' has no screen 5" + Then},
        {"a display no server answers", {std::string("DISPLAY=") + UNREACHABLE_DISPLAY},
         "velmora: the X display ':97' cannot be opened" + Then},
        {"a display name that would drive the terminal", {"DISPLAY=:97\x1b[2J"},
         "velmora: the X display ':97\\x1B[2J' cannot be opened" + Then},
        {"a live Wayland compositor", {"WAYLAND_DISPLAY=" + Wayland.Socket}, ""},
        {"a socket that is no Wayland compositor", {"WAYLAND_DISPLAY=" + Silent.Path},
         "velmora: the Wayland display '" + Silent.Path + "' is no Wayland compositor" + Then},
        {"a missing screen, and a compositor", {"DISPLAY=" + X.Display + ".5", "WAYLAND_DISPLAY=" + Wayland.Socket}, ""},
    };
    for (const auto &Case : Cases) {
        std::vector<std::string> Environment = Case.Environment;
        Environment.push_back("TERM=xterm");
        TerminalRun Run = RunInTerminalUntilClosed(Staged.Program.c_str(), Environment);
        if (Case.FirstLine.empty())
            ExpectTheModuleCalled(Run, Case.lpName);
        else
            ExpectTheTerminalAfter(Run, Case.lpName, Case.FirstLine);
    }
}

/* An installed program loads its module only from where it was installed,
   only when it is a whole regular file and only when it is stamped as
   built with this program; any other module is refused in one line, before
   it is called, and the program runs in the terminal. */
TEST(Startup, TheWindowModuleIsCalledOnlyFromItsInstallFolderWholeAndOfThisBuild)
{
    const std::string Refused = "velmora: the window backend cannot be loaded (";
    const std::string Then = "); running in the terminal\r\n";
    /* This build's boundary revision, and the next. */
    auto Revision = [](unsigned nAhead) { return std::to_string(win16::BOUNDARY_REVISION + nAhead); };
    /* Something other than a file where the module would be. */
    auto Fifo = [](const std::string &Path) { mkfifo(Path.c_str(), 0644); };
    auto Folder = [](const std::string &Path) { std::filesystem::create_directory(Path); };
    const struct {
        const char *lpName;
        std::string Module, Where; /* empty: none placed */
        size_t Size;               /* npos: the whole file */
        std::string FirstLine;     /* empty: the module was called */
        std::function<void(const std::string &)> Make = {}; /* in place of a module */
    } Cases[] = {
        {"this build's module where it was installed", STUB_MODULE_THIS_BUILD, INSTALLED_MODULE_DIR, std::string::npos,
         ""},
        {"no module", "", "", std::string::npos, Refused + "no <module>" + Then},
        {"a module only where the build tree's program looks", STUB_MODULE_THIS_BUILD, INSTALLED_PROGRAM_DIR "/" BUILT_MODULE_DIR,
         std::string::npos, Refused + "no <module>" + Then},
        {"a module of another boundary", STUB_MODULE_OTHER_BOUNDARY, INSTALLED_MODULE_DIR, std::string::npos,
         Refused + "<module> is built for version " VELMORA_VERSION " at boundary revision " + Revision(1) +
             ", this program is version " VELMORA_VERSION " at revision " + Revision(0) + Then},
        {"a module of another version", STUB_MODULE_OTHER_VERSION, INSTALLED_MODULE_DIR, std::string::npos,
         Refused + "<module> is built for version 0.9.0 at boundary revision " + Revision(0) +
             ", this program is version " VELMORA_VERSION " at revision " + Revision(0) + Then},
        {"a module without a stamp", STUB_MODULE_UNSTAMPED, INSTALLED_MODULE_DIR, std::string::npos,
         Refused + "<module> has no stamp of its build" + Then},
        /* Its first page alone, the headers intact: dlopen would map
           segments past the end of the file and fault (SIGBUS). */
        {"the window module cut short", WINDOW_MODULE_PATH, INSTALLED_MODULE_DIR, 4096,
         Refused + "<module> is cut short (4096 of "},
        /* Opened to be checked, a FIFO waited for a writer, for ever. */
        {"a FIFO", "", INSTALLED_MODULE_DIR, std::string::npos, Refused + "<module> is not a regular file" + Then, Fifo},
        {"a folder", "", INSTALLED_MODULE_DIR, std::string::npos, Refused + "<module> is not a regular file" + Then, Folder},
    };
    for (const auto &Case : Cases) {
        StagedInstall Staged;
        const std::string Where = Staged.Prefix.Path + "/" + Case.Where + "/win16-qt.so";
        if (!Case.Module.empty())
            StagedInstall::Place(Case.Module, Where, Case.Size);
        if (Case.Make) {
            std::filesystem::create_directories(std::filesystem::path(Where).parent_path());
            Case.Make(Where);
        }
        std::string FirstLine = Case.FirstLine;
        if (size_t nAt = FirstLine.find("<module>"); nAt != std::string::npos)
            FirstLine.replace(nAt, 8, InstalledModule(Staged));
        TerminalRun Run = RunInTerminalUntilClosed(Staged.Program.c_str(), {"TERM=xterm", "QT_QPA_PLATFORM=offscreen"});
        if (FirstLine.empty())
            ExpectTheModuleCalled(Run, Case.lpName);
        else
            ExpectTheTerminalAfter(Run, Case.lpName, FirstLine);
    }
}

} // namespace
