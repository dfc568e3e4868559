"""terminal_startup.py: velmora in a terminal against `dialog --inputbox`, on a pseudo-terminal, in turn: time to the first drawn screen and peak memory.

    /usr/bin/python3 terminal_startup.py VELMORA ROUNDS

Each round starts both, in turn (the order turns each round): the time runs
from the fork to the moment the screen holds the words "Forward Power:", and
the peak resident memory (VmHWM) is read then, before the program is ended.
Prints the medians and the ratios of velmora's to dialog's.
"""
import os
import pty
import signal
import statistics
import sys
import time

MARKER = b"Forward Power:"
ENVIRONMENT = {"TERM": "xterm", "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
TARGET = 1.5


def first_screen(argv):
    """(milliseconds to the marker on the screen, peak resident kB)."""
    start = time.perf_counter()
    pid, master = pty.fork()
    if pid == 0:
        os.execve(argv[0], argv, ENVIRONMENT)
    shown = b""
    while MARKER not in shown:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    elapsed = (time.perf_counter() - start) * 1000
    with open("/proc/%d/status" % pid) as status:
        peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(master)
    if MARKER not in shown:
        sys.exit("%s drew no screen with %r" % (argv[0], MARKER))
    return elapsed, peak


def main(velmora, rounds):
    programs = {"velmora": [velmora], "dialog": ["/usr/bin/dialog", "--inputbox", "Forward Power:", "8", "40"]}
    runs = {name: [] for name in programs}
    first_screen(programs["velmora"])  # a warm-up, not counted
    first_screen(programs["dialog"])
    for round_number in range(rounds):
        order = list(programs) if round_number % 2 == 0 else list(reversed(list(programs)))
        for name in order:
            runs[name].append(first_screen(programs[name]))
    medians = {name: (statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows))
               for name, rows in runs.items()}
    print("medians of %d rounds, on a pseudo-terminal (TERM=xterm)" % rounds)
    print("%-8s %14s %12s" % ("", "first screen ms", "peak MiB"))
    for name, (ms, kb) in medians.items():
        print("%-8s %14.1f %12.2f" % (name, ms, kb / 1024))
    for label, index in (("time to the first screen", 0), ("peak memory", 1)):
        ratio = medians["velmora"][index] / medians["dialog"][index]
        print("velmora / dialog, %s: %.2f (target <= %.2f: %s)" % (label, ratio, TARGET,
                                                                 "met" if ratio <= TARGET else "MISSED"))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
