// startup_test.cpp: how the built velmora starts: its command line, the displays it tries, the window module it loads, then the terminal when no window can open (with one line saying why), else one line saying it cannot.
#include "backend_module.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <poll.h>
#include <sys/stat.h>
#include <arpa/inet.h>
#include <netinet/in.h>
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

/* The hang guard of one run: far longer than any run takes (a display
   that does not answer is given up after a few seconds). A run still going
   then is killed and counted as hung. */
constexpr auto RUN_GUARD = std::chrono::seconds(30);

/* Waits for the child until Deadline; kills it then. False when it had to. */
bool EndedBy(pid_t nChild, std::chrono::steady_clock::time_point Deadline, int &nStatus)
{
    for (;;) {
        const pid_t nEnded = waitpid(nChild, &nStatus, WNOHANG);
        if (nEnded == nChild || (nEnded < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= Deadline)
            break;
        usleep(10000);
    }
    kill(nChild, SIGKILL);
    waitpid(nChild, &nStatus, 0);
    return false;
}

/* What a velmora run on a pty shows until it ends, Close pressed once its
   dialog is drawn; Check runs on the running process first. */
struct TerminalRun {
    std::string Output;
    int nStatus = -1;
    bool bDrawn = false;
    bool bHung = false;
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
    const auto Deadline = std::chrono::steady_clock::now() + RUN_GUARD;
    char Buffer[4096];
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
        pollfd Readable{nMaster, POLLIN, 0};
        const int nReady = Left.count() > 0 ? poll(&Readable, 1, static_cast<int>(Left.count())) : 0;
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0) {
            Run.bHung = nReady == 0;
            break;
        }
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
    if (!EndedBy(nChild, Run.bHung ? std::chrono::steady_clock::now() : Deadline, Run.nStatus))
        Run.bHung = true;
    return Run;
}

struct Outcome {
    int nStatus = -1;
    std::string Output, Errors;
    bool bHung = false;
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
    Result.bHung = !EndedBy(nChild, std::chrono::steady_clock::now() + RUN_GUARD, Result.nStatus);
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
         "the Qt platform 'bogus' cannot be used and the X display ':97' cannot be opened"},
        /* Qt starts on these, and shows nothing: the program ran, unseen,
           until killed. */
        {{"QT_QPA_PLATFORM=offscreen"}, "the Qt platform 'offscreen' shows no window"},
        {{"QT_QPA_PLATFORM=minimal"}, "the Qt platform 'minimal' shows no window"},
        {{"QT_QPA_PLATFORM=vkkhrdisplay"}, "the Qt platform 'vkkhrdisplay' shows no window"},
        {{"QT_QPA_PLATFORM=offscreen;minimal"},
         "the Qt platform 'offscreen' shows no window and the Qt platform 'minimal' shows no window"},
        /* A frame buffer that is not there: Qt started, then aborted at the
           first window ("no screens available", status 134). */
        {{"QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0"}, "the Qt platform 'linuxfb:fb=/nonexistent/fb0' cannot be used"},
    };
    for (const auto &Case : Cases) {
        Outcome Result = RunWithoutTerminal(Case.Environment);
        std::string Name = Case.Environment.empty() ? "no display named" : Case.Environment[0];
        ASSERT_FALSE(Result.bHung) << Name;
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

/* A server started for a test and stopped at its end, even one the test
   stopped (SIGSTOP) to make it hang. */
class Server {
public:
    ~Server()
    {
        if (nServer > 0) {
            kill(nServer, SIGCONT);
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

/* A live Wayland compositor (weston, headless) on a socket of its own,
   with a shell that shows Qt's windows. */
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
                   "--idle-time=0", "--shell=kiosk-shell.so", "--modules=systemd-notify.so",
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

/* An X server's port on the loopback address that takes connections (the
   kernel does, into its queue) and never answers: a hung X server, or X
   forwarding that is stuck. */
class SilentXListener {
public:
    SilentXListener()
    {
        for (int nNumber = 90; nNumber < 190 && Display.empty(); ++nNumber) {
            nSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in Address{};
            Address.sin_family = AF_INET;
            Address.sin_port = htons(static_cast<uint16_t>(6000 + nNumber));
            Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (nSocket >= 0 && bind(nSocket, reinterpret_cast<sockaddr *>(&Address), sizeof Address) == 0 &&
                listen(nSocket, 16) == 0)
                Display = "127.0.0.1:" + std::to_string(nNumber);
            else if (nSocket >= 0)
                close(nSocket);
        }
    }
    ~SilentXListener()
    {
        if (!Display.empty())
            close(nSocket);
    }
    std::string Display; /* empty when no port was free */
    int nSocket = -1;
};

/* A fake Wayland compositor. It answers the first round trip on every
   connection (wl_display.sync, all the launcher's own probe asks) and then
   stalls, answering nothing more; or it answers the syncs that follow too
   and, once a client (Qt) has asked for more, sends it an error event too
   short to be read, which breaks Qt's connection ("Invalid argument"); or
   it answers the first round trip with that event already. */
class FakeCompositor : public Server {
public:
    enum class Then { Stalls, SendsGarbage, AnswersWithGarbage };
    explicit FakeCompositor(Then Behaviour) : Path(Folder.Path + "/wayland-fake")
    {
        const int nListener = LiveWaylandCompositor::BoundSocket(SOCK_STREAM, Path);
        if (nListener < 0 || listen(nListener, 16) != 0) {
            Path.clear();
            return;
        }
        nServer = fork();
        if (nServer == 0)
            Serve(nListener, Behaviour);
        close(nListener);
    }
    TemporaryFolder Folder;
    std::string Path; /* empty when it could not listen */

private:
    struct Client {
        int nSocket;
        std::string Received;
        int nMessages = 0;
        std::chrono::steady_clock::time_point GarbageDue = std::chrono::steady_clock::time_point::max();
    };
    static void Send(int nSocket, std::initializer_list<std::uint32_t> Words)
    {
        const std::vector<std::uint32_t> Message(Words);
        (void)!send(nSocket, Message.data(), Message.size() * 4, MSG_NOSIGNAL);
    }
    /* The requests received so far, answered as the behaviour asks. */
    static void Answer(Client &C, Then Behaviour)
    {
        while (C.Received.size() >= 8) {
            std::uint32_t Header[2];
            std::memcpy(Header, C.Received.data(), sizeof Header);
            const std::size_t nSize = std::max<std::size_t>(8, Header[1] >> 16);
            if (C.Received.size() < nSize)
                return;
            const bool bSync = Header[0] == 1 && (Header[1] & 0xFFFF) == 0 && nSize == 12;
            if (Behaviour == Then::AnswersWithGarbage) {
                Send(C.nSocket, {1, 8u << 16});
            } else if (bSync && (C.nMessages == 0 || Behaviour == Then::SendsGarbage)) {
                std::uint32_t nCallback;
                std::memcpy(&nCallback, C.Received.data() + 8, 4);
                Send(C.nSocket, {nCallback, 12u << 16, 1});
            }
            if (++C.nMessages == 2 && Behaviour == Then::SendsGarbage)
                C.GarbageDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            C.Received.erase(0, nSize);
        }
    }
    [[noreturn]] static void Serve(int nListener, Then Behaviour)
    {
        Silence();
        std::vector<Client> Clients;
        for (;;) {
            std::vector<pollfd> Watched{{nListener, POLLIN, 0}};
            for (const Client &C : Clients)
                Watched.push_back({C.nSocket, POLLIN, 0});
            poll(Watched.data(), Watched.size(), 10);
            if (Watched[0].revents & POLLIN)
                if (const int nClient = accept(nListener, nullptr, nullptr); nClient >= 0)
                    Clients.push_back({nClient, {}});
            for (std::size_t i = 0; i < Clients.size(); ++i) {
                Client &C = Clients[i];
                if (i + 1 < Watched.size() && Watched[i + 1].revents) {
                    char Buffer[4096];
                    const ssize_t nRead = recv(C.nSocket, Buffer, sizeof Buffer, MSG_DONTWAIT);
                    if (nRead <= 0 && Watched[i + 1].revents & (POLLHUP | POLLERR | POLLIN)) {
                        close(C.nSocket);
                        C.nSocket = -1;
                        continue;
                    }
                    C.Received.append(Buffer, static_cast<size_t>(nRead));
                    Answer(C, Behaviour);
                }
                if (std::chrono::steady_clock::now() >= C.GarbageDue) {
                    Send(C.nSocket, {1, 8u << 16});
                    C.GarbageDue = std::chrono::steady_clock::time_point::max();
                }
            }
            std::erase_if(Clients, [](const Client &C) { return C.nSocket < 0; });
        }
    }
};

/* Whether a process of the run is left behind: one whose environment
   names the display of this test, as velmora's children's do. */
bool AnyProcessNames(const std::string &Setting)
{
    for (const auto &Entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream File(Entry.path() / "environ");
        std::string Environment((std::istreambuf_iterator<char>(File)), {});
        if (Environment.find(Setting + '\0') != std::string::npos)
            return true;
    }
    return false;
}

/* Whenever no window can open, velmora runs in the terminal, saying why in
   one line when something was asked for that cannot be had, and Close ends
   it with status 0 and the terminal given back. */
void ExpectTheTerminalAfter(const TerminalRun &Run, const std::string &Name, const std::string &FirstLine)
{
    ASSERT_FALSE(Run.bHung) << Name << ": it still ran after " << RUN_GUARD.count() << " s:\n" << Run.Output;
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

/* The stub module was called, and Qt was to start on Platform. */
void ExpectTheModuleCalled(const TerminalRun &Run, const std::string &Name, const std::string &Platform)
{
    ASSERT_FALSE(Run.bHung) << Name << ":\n" << Run.Output;
    ASSERT_TRUE(WIFEXITED(Run.nStatus)) << Name;
    EXPECT_EQ(STUB_CALLED_STATUS, WEXITSTATUS(Run.nStatus)) << Name << ": the module called:\n" << Run.Output;
    EXPECT_NE(std::string::npos, Run.Output.find("the stub window module was called on " + Platform + "\r\n"))
        << Name << ":\n" << Run.Output;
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
        {"a Qt platform that shows no window", {"QT_QPA_PLATFORM=offscreen"},
         "velmora: the Qt platform 'offscreen' shows no window; running in the terminal\r\n"},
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
   window module, a stub here, shows whether it was called, and the
   platform Qt was told to start on: the one the probe found, whatever Qt
   would prefer by itself. */
TEST(Startup, ADisplayIsUsedOnlyWhenItAnswersAsQtNeeds)
{
    if (DisplayAnswers())
        GTEST_SKIP() << "an X server answers on " << UNREACHABLE_DISPLAY;
    LiveXServer X;
    ASSERT_FALSE(X.Display.empty()) << "Xvfb did not start";
    LiveWaylandCompositor Wayland;
    ASSERT_FALSE(Wayland.Socket.empty()) << "weston did not start";
    FakeCompositor Garbage(FakeCompositor::Then::AnswersWithGarbage);
    ASSERT_FALSE(Garbage.Path.empty());
    StagedInstall Staged;
    StagedInstall::Place(STUB_MODULE_THIS_BUILD, InstalledModule(Staged));
    const std::string Then = "; running in the terminal\r\n";
    const std::string Session = "XDG_SESSION_TYPE=wayland";
    const struct {
        const char *lpName;
        std::vector<std::string> Environment;
        std::string FirstLine; /* empty: the module was called */
        std::string Platform;  /* the one it was told to start Qt on */
    } Cases[] = {
        {"a live X server", {"DISPLAY=" + X.Display}, "", "xcb"},
        {"a live X server's missing screen", {"DISPLAY=" + X.Display + ".5"},
         "velmora: the X display '" + X.Display + ".5' has no screen 5" + Then, ""},
        {"a display no server answers", {std::string("DISPLAY=") + UNREACHABLE_DISPLAY},
         "velmora: the X display ':97' cannot be opened" + Then, ""},
        {"a display name that would drive the terminal", {"DISPLAY=:97\x1b[2J"},
         "velmora: the X display ':97\\x1B[2J' cannot be opened" + Then, ""},
        {"a live Wayland compositor", {"WAYLAND_DISPLAY=" + Wayland.Socket}, "", "wayland"},
        {"a socket that is no Wayland compositor", {"WAYLAND_DISPLAY=" + Garbage.Path},
         "velmora: the Wayland display '" + Garbage.Path + "' is no Wayland compositor" + Then, ""},
        {"a missing screen, and a compositor", {"DISPLAY=" + X.Display + ".5", "WAYLAND_DISPLAY=" + Wayland.Socket}, "",
         "wayland"},
        {"X and a compositor", {"DISPLAY=" + X.Display, "WAYLAND_DISPLAY=" + Wayland.Socket}, "", "xcb"},
        {"X and a compositor in a Wayland session", {"DISPLAY=" + X.Display, "WAYLAND_DISPLAY=" + Wayland.Socket, Session},
         "", "wayland"},
    };
    for (const auto &Case : Cases) {
        std::vector<std::string> Environment = Case.Environment;
        Environment.push_back("TERM=xterm");
        TerminalRun Run = RunInTerminalUntilClosed(Staged.Program.c_str(), Environment);
        if (Case.FirstLine.empty())
            ExpectTheModuleCalled(Run, Case.lpName, Case.Platform);
        else
            ExpectTheTerminalAfter(Run, Case.lpName, Case.FirstLine);
    }
}

/* Every display is given about a second to answer, and Qt a few to start
   on one: a display that takes the connection and then answers nothing
   more (a hung or stopped server, stuck forwarding, a compositor that
   stalls once Qt speaks to it) is given up, said in one line, and the
   program runs in the terminal; nothing it started to try it is left
   behind. The real window module is tried here. */
TEST(Startup, ADisplayThatDoesNotAnswerIsGivenUpAndSaidSo)
{
    LiveXServer Stopped;
    ASSERT_FALSE(Stopped.Display.empty()) << "Xvfb did not start";
    kill(Stopped.nServer, SIGSTOP);
    SilentXListener Listener;
    ASSERT_FALSE(Listener.Display.empty()) << "no port free for a listener";
    SilentSocket Silent;
    ASSERT_FALSE(Silent.Path.empty());
    FakeCompositor Stalling(FakeCompositor::Then::Stalls);
    ASSERT_FALSE(Stalling.Path.empty());
    const std::string Then = " did not answer; running in the terminal\r\n";
    const struct {
        const char *lpName;
        std::string Setting;
        std::vector<std::string> More;
        std::string FirstLine;
    } Cases[] = {
        {"an X server that is stopped", "DISPLAY=" + Stopped.Display, {}, "velmora: the X display '" + Stopped.Display + "'" + Then},
        {"an X port that never answers", "DISPLAY=" + Listener.Display, {}, "velmora: the X display '" + Listener.Display + "'" + Then},
        {"a Wayland socket that never answers", "WAYLAND_DISPLAY=" + Silent.Path, {},
         "velmora: the Wayland display '" + Silent.Path + "'" + Then},
        {"a compositor that stalls once Qt speaks", "WAYLAND_DISPLAY=" + Stalling.Path, {},
         "velmora: the Wayland display '" + Stalling.Path + "'" + Then},
        {"the same, asked for by name", "WAYLAND_DISPLAY=" + Stalling.Path, {"QT_QPA_PLATFORM=wayland"},
         "velmora: the Wayland display '" + Stalling.Path + "'" + Then},
    };
    for (const auto &Case : Cases) {
        std::vector<std::string> Environment = Case.More;
        Environment.push_back(Case.Setting);
        Environment.push_back("TERM=xterm");
        ExpectTheTerminalAfter(RunInTerminalUntilClosed(VELMORA_PATH, Environment), Case.lpName, Case.FirstLine);
        EXPECT_FALSE(AnyProcessNames(Case.Setting)) << Case.lpName << ": a probe left behind";
    }
    Outcome Refused = RunWithoutTerminal({"DISPLAY=" + Listener.Display});
    EXPECT_FALSE(Refused.bHung);
    EXPECT_EQ("velmora: the X display '" + Listener.Display +
                  "' did not answer and standard input and output are not a terminal\n",
              Refused.Errors);
}

/* A compositor that answers the first round trip and then breaks Qt's
   connection with garbage killed the program inside Qt 3 times in 5 ("The
   Wayland connection experienced a fatal error"), without a line of ours
   and without the terminal: Qt had started in the probe before the
   garbage came. Now it falls back, every time. */
TEST(Startup, ACompositorThatAnswersQtWithGarbageIsGivenUpEveryTime)
{
    FakeCompositor Garbage(FakeCompositor::Then::SendsGarbage);
    ASSERT_FALSE(Garbage.Path.empty());
    const std::string Display = "the Wayland display '" + Garbage.Path + "'";
    for (int nRun = 1; nRun <= 5; ++nRun) {
        TerminalRun Run = RunInTerminalUntilClosed(VELMORA_PATH, {"WAYLAND_DISPLAY=" + Garbage.Path, "TERM=xterm"});
        /* Qt ends its probe at the garbage; on a machine slow enough, the
           probe's time may run out first. */
        const bool bSaid = Run.Output.starts_with("velmora: Qt cannot start on " + Display + "; running in the terminal\r\n") ||
                           Run.Output.starts_with("velmora: " + Display + " did not answer; running in the terminal\r\n");
        EXPECT_TRUE(bSaid) << "run " << nRun << ":\n" << Run.Output;
        ExpectTheTerminalAfter(Run, "run " + std::to_string(nRun), "velmora: ");
    }
}

/* Whether velmora (nChild) shows its window on the X display in time. */
bool ShowsItsWindowOn(const std::string &Display, pid_t nChild)
{
    const std::string Command = "DISPLAY='" + Display + "' timeout 20 xdotool search --sync --onlyvisible --pid " +
                                std::to_string(nChild) + " --name '^Velmora$' >/dev/null 2>&1";
    return std::system(Command.c_str()) == 0;
}

/* Whether velmora (nChild), run without a terminal, still runs a while
   later, as it does in a window: refused, it ends at once. */
bool StillRuns(pid_t nChild)
{
    int nStatus = 0;
    const int nChildFd = static_cast<int>(syscall(SYS_pidfd_open, nChild, 0));
    pollfd Ended{nChildFd, POLLIN, 0};
    const bool bRuns = nChildFd >= 0 && poll(&Ended, 1, 8000) == 0;
    if (nChildFd >= 0)
        close(nChildFd);
    kill(nChild, SIGTERM);
    EndedBy(nChild, std::chrono::steady_clock::now() + std::chrono::seconds(5), nStatus);
    return bRuns;
}

/* Qt starts where the probe found a window can show, and only there: on a
   live X server when asked for by name, on a live compositor, and on X in
   a Wayland session whose compositor stalls, where Qt by itself would have
   picked Wayland and hung there with no window. The real window module
   runs here, without a terminal. */
TEST(Startup, TheWindowShowsWhereTheProbeFoundItCan)
{
    LiveXServer X;
    ASSERT_FALSE(X.Display.empty()) << "Xvfb did not start";
    LiveWaylandCompositor Wayland;
    ASSERT_FALSE(Wayland.Socket.empty()) << "weston did not start";
    FakeCompositor Stalling(FakeCompositor::Then::Stalls);
    ASSERT_FALSE(Stalling.Path.empty());
    const struct {
        const char *lpName;
        std::vector<std::string> Environment;
        bool bOnX; /* else on the compositor */
    } Cases[] = {
        {"X, asked for by name", {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"}, true},
        {"X, in a Wayland session whose compositor stalls",
         {"DISPLAY=" + X.Display, "WAYLAND_DISPLAY=" + Stalling.Path, "XDG_SESSION_TYPE=wayland"}, true},
        {"a live compositor", {"WAYLAND_DISPLAY=" + Wayland.Socket}, false},
    };
    for (const auto &Case : Cases) {
        pid_t nChild = fork();
        if (nChild == 0) {
            Silence();
            RunVelmora(Case.Environment);
        }
        if (Case.bOnX) {
            EXPECT_TRUE(ShowsItsWindowOn(X.Display, nChild)) << Case.lpName;
            kill(nChild, SIGTERM);
            int nStatus = 0;
            EndedBy(nChild, std::chrono::steady_clock::now() + std::chrono::seconds(5), nStatus);
        } else {
            EXPECT_TRUE(StillRuns(nChild)) << Case.lpName;
        }
    }
}

/* An installed program loads its module only from where it was installed
   (from the build tree's folder only beside the build's marker file, which
   no install carries), only when it is a whole regular file and only when
   it is stamped as built with this program; any other module is refused in
   one line, before it is called, and the program runs in the terminal. */
TEST(Startup, TheWindowModuleIsCalledOnlyFromItsInstallFolderWholeAndOfThisBuild)
{
    LiveXServer X;
    ASSERT_FALSE(X.Display.empty()) << "Xvfb did not start";
    const std::string Refused = "velmora: the window backend cannot be loaded (";
    const std::string Then = "); running in the terminal\r\n";
    /* This build's boundary revision, and the next. */
    auto Revision = [](unsigned nAhead) { return win16::RevisionText(win16::BOUNDARY_REVISION + nAhead); };
    /* Something other than a file where the module would be. */
    auto Fifo = [](const std::string &Path) { mkfifo(Path.c_str(), 0644); };
    auto Folder = [](const std::string &Path) { std::filesystem::create_directory(Path); };
    auto Marker = [](const std::string &Path) { std::ofstream(Path) << "a build tree\n"; };
    const struct {
        const char *lpName;
        std::string Module, Where; /* empty: none placed */
        size_t Size;               /* npos: the whole file */
        std::string FirstLine;     /* empty: the module was called */
        std::function<void(const std::string &)> Make = {}; /* in place of a module */
        std::function<void(const std::string &)> Mark = {}; /* beside the program */
    } Cases[] = {
        {"this build's module where it was installed", STUB_MODULE_THIS_BUILD, INSTALLED_MODULE_DIR, std::string::npos,
         ""},
        {"no module", "", "", std::string::npos, Refused + "no <module>" + Then},
        {"a module only where the build tree's program looks", STUB_MODULE_THIS_BUILD, INSTALLED_PROGRAM_DIR "/" BUILT_MODULE_DIR,
         std::string::npos, Refused + "no <module>" + Then},
        /* The build's marker makes the program beside it the build tree's. */
        {"a module where the build tree's program looks, beside the build's marker", STUB_MODULE_THIS_BUILD,
         INSTALLED_PROGRAM_DIR "/" BUILT_MODULE_DIR, std::string::npos, "", {}, Marker},
        {"a module where the build tree's program looks, beside a folder named as the marker", STUB_MODULE_THIS_BUILD,
         INSTALLED_PROGRAM_DIR "/" BUILT_MODULE_DIR, std::string::npos, Refused + "no <module>" + Then, {}, Folder},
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
        if (Case.Mark)
            Case.Mark(std::filesystem::path(Staged.Program).parent_path() / BUILD_TREE_MARKER);
        std::string FirstLine = Case.FirstLine;
        if (size_t nAt = FirstLine.find("<module>"); nAt != std::string::npos)
            FirstLine.replace(nAt, 8, InstalledModule(Staged));
        TerminalRun Run = RunInTerminalUntilClosed(Staged.Program.c_str(), {"TERM=xterm", "DISPLAY=" + X.Display});
        if (FirstLine.empty())
            ExpectTheModuleCalled(Run, Case.lpName, "xcb");
        else
            ExpectTheTerminalAfter(Run, Case.lpName, FirstLine);
    }
}

} // namespace
