// probe_child.cpp: a display's probe in a child process, waited for no longer than its time, then killed.
#include "probe_child.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win16 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int NO_ANSWER = 255;

/* The child ends, killed, as soon as the launcher does, whether the
   launcher ends it or dies first (Ctrl+C while a display is tried). */
[[noreturn]] void RunProbe(pid_t nParent, const sigset_t &Mask, const std::function<int()> &Probe)
{
    sigprocmask(SIG_SETMASK, &Mask, nullptr);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != nParent)
        _exit(NO_ANSWER);
    const int nAnswer = Probe();
    _exit(nAnswer >= 0 && nAnswer < NO_ANSWER ? nAnswer : NO_ANSWER);
}

int AnswerOf(int nStatus) { return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : NO_ANSWER; }

/* Sleeps until the child ends (SIGCHLD, blocked here so that it waits to
   be taken) or the deadline passes; true when the child ended in time. */
bool EndedBy(pid_t nChild, Clock::time_point Deadline, const sigset_t &ChildEnded, int &nStatus)
{
    for (;;) {
        const pid_t nEnded = waitpid(nChild, &nStatus, WNOHANG);
        if (nEnded == nChild)
            return true;
        if (nEnded < 0 && errno != EINTR) {
            nStatus = NO_ANSWER << 8;
            return true;
        }
        const auto Left = Deadline - Clock::now();
        if (Left <= Clock::duration::zero())
            return false;
        const auto Seconds = std::chrono::duration_cast<std::chrono::seconds>(Left);
        const timespec Wait{static_cast<time_t>(Seconds.count()),
                            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(Left - Seconds).count())};
        sigtimedwait(&ChildEnded, nullptr, &Wait);
    }
}

/* Killed, the child is taken back; one stuck in the kernel (a hung
   network file system) is left behind rather than waited for. */
void EndChild(pid_t nChild, const sigset_t &ChildEnded)
{
    kill(nChild, SIGKILL);
    int nStatus = 0;
    EndedBy(nChild, Clock::now() + std::chrono::seconds(1), ChildEnded, nStatus);
}

} // namespace

std::optional<int> AnswerWithin(std::chrono::milliseconds Limit, const std::function<int()> &Probe)
{
    sigset_t ChildEnded, Before;
    sigemptyset(&ChildEnded);
    sigaddset(&ChildEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &ChildEnded, &Before);
    const pid_t nParent = getpid();
    const pid_t nChild = fork();
    if (nChild == 0)
        RunProbe(nParent, Before, Probe);
    std::optional<int> Answer = NO_ANSWER;
    int nStatus = 0;
    if (nChild > 0 && EndedBy(nChild, Clock::now() + Limit, ChildEnded, nStatus))
        Answer = AnswerOf(nStatus);
    else if (nChild > 0) {
        EndChild(nChild, ChildEnded);
        Answer = std::nullopt;
    }
    /* The child's SIGCHLD, taken or not, is of no further use. */
    const timespec Now{0, 0};
    while (sigtimedwait(&ChildEnded, nullptr, &Now) > 0) {
    }
    sigprocmask(SIG_SETMASK, &Before, nullptr);
    return Answer;
}

} // namespace win16
