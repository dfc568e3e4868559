"""soak.py: the built velmora in a window and in a terminal at once, under random input for minutes, watched for growth, crashes and fields that change or lie.

    python3 soak.py VELMORA MINUTES WORK_DIR [BOXES]        (run by scripts/soak.sh)

First, in a window of its own, the About box is opened and closed from the
keyboard ABOUT_WARM_UP times, then BOXES times more (5 000 by default; 0
skips this): the resident memory may grow by no more than ABOUT_BOUND_KB
over those, nor the descriptors at all. An assistive tool listens on the
bus all along, so the accessibility bridge reports every window and state.

The window runs on the X display and accessibility bus that soak.sh set up;
its fields are read through the accessibility bus (pyatspi). The terminal
runs in a tmux session; its fields are read from the screen. Each gets the
monkey's kinds of input (keys, typing, clicks on Calculate and the arrows,
menus, the About box) and also pastes of every kind, arrows held while a
menu opens, stops and continues, and resizes. Input never ends the program:
it never presses Close, File > Exit or Alt+F4.

Every few seconds the resident memory and the open descriptors are sampled.
Every half minute input pauses: the fields must read the same twice a
second apart (no level changes with no input), a field must hold nothing it
cannot show, and after a Calculate with a ratio the fields must show the
levels the result line repeats. The run fails on a crash, on any failed
check, or when, after the first fifth of the run (the warm-up), memory
grows by more than RSS_BOUND_KB or descriptors by more than FD_BOUND.
"""
import ctypes
import os
import random
import re
import statistics
import subprocess
import sys
import time

RSS_BOUND_KB = 5 * 1024
FD_BOUND = 0
ABOUT_BOXES = 5000
ABOUT_WARM_UP = 200
ABOUT_BOUND_KB = 1024
SAMPLE_SECONDS = 5
CHECK_SECONDS = 30

PASTES = [
    "\n" * 100000,
    "7" * 200000,
    "12\n34",
    "\u200b100",
    "\x01\x02\x039",
    "\u65e5\u672c\u8a9e1",
    "-3.5e2xyz",
    "\ufeff1\u206000",
    "",
]


def run(*command, **options):
    return subprocess.run(command, check=False, capture_output=True, text=True, **options)


def sample(pid):
    """(resident kB, open descriptors) of a live process, else None."""
    try:
        with open("/proc/%d/status" % pid) as status:
            rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        return rss, len(os.listdir("/proc/%d/fd" % pid))
    except (OSError, StopIteration):
        return None


def unshowable(text):
    return any(ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 or c in "\u200b\u200f\ufeff\u2060" for c in text)


class Target:
    """What both kinds of run share: samples, checks and their outcome."""

    def __init__(self, name, rng):
        self.name, self.rng = name, rng
        self.samples, self.failures, self.actions = [], [], 0

    def fail(self, what):
        self.failures.append(what)
        print("%s: FAIL: %s" % (self.name, what), flush=True)

    def record(self, now):
        taken = sample(self.pid)
        if taken is None:
            self.fail("the process is gone")
            return False
        self.samples.append((now,) + taken)
        return True

    def check_still(self):
        first = self.fields()
        time.sleep(1.0)
        second = self.fields()
        if first is None or second is None:
            return
        if first != second:
            self.fail("the fields changed with no input: %r then %r" % (first, second))
        for text in first:
            if unshowable(text):
                self.fail("a field holds what it cannot show: %r" % text)
        forward, reverse, result = first
        match = re.match(r"Fwd: (\S+)\s+Rev: (\S+)\s+SWR is:", result)
        if match and self.calculated_last:
            if not (forward.strip().startswith(match.group(1)[:7]) and reverse.strip().startswith(match.group(2)[:7])):
                self.fail("the fields %r, %r do not show the levels of %r" % (forward, reverse, result))

    def step(self):
        """One random input, as the monkey's mix, plus the hostile kinds."""
        self.actions += 1
        kinds = [(self.type_text, 20), (self.key, 25), (self.calculate, 10), (self.click_arrow, 10),
                 (self.hold_arrow, 4), (self.paste, 6), (self.about, 3), (self.menu_bar, 3),
                 (self.stop_and_continue, 1), (self.resize, 2)]
        chosen = self.rng.choices([k for k, _ in kinds], [w for _, w in kinds])[0]
        self.calculated_last = chosen == self.calculate
        chosen()

    def stop_and_continue(self):
        os.kill(self.pid, 19)  # SIGSTOP
        time.sleep(0.2)
        os.kill(self.pid, 18)  # SIGCONT


class Window(Target):
    """velmora on the X display, driven by xdotool, read through AT-SPI."""

    def __init__(self, velmora, rng, work):
        super().__init__("window", rng)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([velmora], env=env, stdout=open(os.path.join(work, "window.out"), "w"),
                                        stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.window = run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.pid),
                          "--name", "^Velmora$").stdout.split()[0]
        run("xdotool", "windowactivate", "--sync", self.window)
        time.sleep(1.0)
        import pyatspi
        self.pyatspi = pyatspi
        self.app = self.find_app()
        self.locate()
        self.calculated_last = False

    def find_app(self):
        for _ in range(100):
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.pid:
                    return app
            time.sleep(0.1)
        raise SystemExit("velmora is not on the accessibility bus")

    def walk(self, acc):
        yield acc
        for child in acc:
            if child is not None:
                yield from self.walk(child)

    def locate(self):
        """The fields (by their place, top to bottom) and the Calculate button."""
        main = next(w for w in self.app if w is not None and w.name == "Velmora")
        texts = [a for a in self.walk(main) if a.getRoleName() == "text"]
        texts.sort(key=lambda a: a.queryComponent().getExtents(0).y)
        self.texts = texts[:3]
        self.boxes = [a.queryComponent().getExtents(0) for a in self.texts]
        button = next(a for a in self.walk(main) if a.getRoleName() == "push button" and a.name == "Calculate")
        self.calculate_box = button.queryComponent().getExtents(0)

    def fields(self):
        try:
            return tuple(a.queryText().getText(0, -1) for a in self.texts)
        except Exception:
            return None

    def arrow(self, field, up):
        """The middle of a spin arrow, which touches the field's right edge."""
        box = self.boxes[field]
        return box.x + box.width + box.height // 4, box.y + (box.height // 4 if up else 3 * box.height // 4)

    def xdo(self, *arguments):
        run("xdotool", *arguments)

    def type_text(self):
        self.xdo("type", "--delay", "20", self.rng.choice(["100", "4", "7.5", "-3", "1e9", "abc", "0", "99.999"]))

    def key(self):
        self.xdo("key", self.rng.choice(["Tab", "shift+Tab", "BackSpace", "Delete", "Home", "End", "Left",
                                         "Right", "ctrl+a", "ctrl+c", "Escape", "shift+End"]))

    def click(self, x, y):
        self.xdo("mousemove", str(x), str(y), "click", "1")

    def calculate(self):
        box = self.calculate_box
        self.click(box.x + box.width // 2, box.y + box.height // 2)

    def click_arrow(self):
        self.click(*self.arrow(self.rng.randrange(2), self.rng.random() < 0.5))

    def hold_arrow(self):
        x, y = self.arrow(self.rng.randrange(2), self.rng.random() < 0.5)
        self.xdo("mousemove", str(x), str(y), "mousedown", "1")
        time.sleep(self.rng.uniform(0.1, 0.8))
        if self.rng.random() < 0.5:
            self.xdo("key", "alt+h")
            time.sleep(0.2)
        self.xdo("mouseup", "1")
        self.xdo("key", "Escape", "Escape")

    def paste(self):
        text = self.rng.choice(PASTES)
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"), check=False)
        self.xdo("key", "ctrl+v")

    def about(self):
        self.xdo("key", "alt+h", "Return")
        time.sleep(0.3)
        self.xdo("key", "Return")

    def menu_bar(self):
        self.xdo("key", "F10", "Right", "Escape", "Escape")

    def resize(self):
        self.xdo("windowsize", self.window, str(self.rng.randrange(250, 600)), str(self.rng.randrange(200, 450)))

    def alive(self):
        return self.process.poll() is None

    def how_it_ended(self):
        return "status %s" % self.process.returncode

    def end(self):
        self.process.terminate()
        self.process.wait(10)


class Terminal(Target):
    """velmora in a tmux pane, driven by send-keys and mouse reports, read from the screen."""

    SESSION = "velmora-soak"

    def __init__(self, velmora, rng, work):
        super().__init__("terminal", rng)
        self.work = work
        run("tmux", "kill-session", "-t", self.SESSION)
        env = ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=xterm-256color", "LANG=C.UTF-8"]
        run("tmux", "new-session", "-d", "-s", self.SESSION, "-x", "80", "-y", "24", " ".join(env + [velmora]))
        run("tmux", "set-option", "-t", self.SESSION, "remain-on-exit", "on")
        time.sleep(1.0)
        self.pid = int(run("tmux", "list-panes", "-t", self.SESSION, "-F", "#{pane_pid}").stdout.split()[0])
        self.calculated_last = False
        self.last_screen, self.last_keys = [], ()

    def screen(self):
        return run("tmux", "capture-pane", "-p", "-t", self.SESSION).stdout.splitlines()

    def fields(self):
        lines = self.screen()
        found = []
        for label in ("Forward Power:", "Reverse Power:"):
            line = next((l for l in lines if label in l), None)
            if line is None:
                return None
            found.append(re.split(r"[\u25b2\u25bc]", line.split(label, 1)[1])[0].strip())
        result = next((l for l in lines if "Fwd:" in l or "Power levels" in l or "Reverse power" in l), "")
        found.append(result.strip(" \u2502"))
        return tuple(found)

    def send(self, *keys):
        self.last_screen = self.screen()
        self.last_keys = keys
        run("tmux", "send-keys", "-t", self.SESSION, *keys)

    def mouse(self, row, col, down):
        self.send("-l", "\x1b[<0;%d;%d%s" % (col + 1, row + 1, "M" if down else "m"))

    def spot(self, text, nth=0):
        """(row, column) of the nth appearance of a text on the screen."""
        seen = 0
        for row, line in enumerate(self.screen()):
            col = line.find(text)
            while col >= 0:
                if seen == nth:
                    return row, col
                seen += 1
                col = line.find(text, col + 1)
        return None

    def type_text(self):
        self.send("-l", self.rng.choice(["100", "4", "7.5", "-3", "1e9", "abc", "0", "99.999"]))

    def key(self):
        self.send(self.rng.choice(["Tab", "BTab", "BSpace", "DC", "Home", "End", "Left", "Right", "Escape"]))

    def calculate(self):
        spot = self.spot("Calculate")
        if spot:
            self.mouse(spot[0], spot[1] + 2, True)
            self.mouse(spot[0], spot[1] + 2, False)

    def arrow_spot(self):
        return self.spot(self.rng.choice(["\u25b2", "\u25bc"]), self.rng.randrange(2))

    def click_arrow(self):
        spot = self.arrow_spot()
        if spot:
            self.mouse(*spot, True)
            self.mouse(*spot, False)

    def hold_arrow(self):
        spot = self.arrow_spot()
        if not spot:
            return
        self.mouse(*spot, True)
        time.sleep(self.rng.uniform(0.1, 0.8))
        if self.rng.random() < 0.5:
            self.send(self.rng.choice(["M-h", "F10"]))
            time.sleep(0.2)
        self.mouse(*spot, False)
        self.send("Escape", "Escape")

    def paste(self):
        path = os.path.join(self.work, "paste.txt")
        with open(path, "w", encoding="utf-8") as paste:
            paste.write(self.rng.choice(PASTES))
        run("tmux", "load-buffer", "-b", "soak", path)
        run("tmux", "paste-buffer", "-p", "-b", "soak", "-t", self.SESSION)

    def about(self):
        self.send("M-h", "Enter")
        time.sleep(0.3)
        self.send("Enter")

    def menu_bar(self):
        self.send("F10", "Right", "Escape", "Escape")

    def resize(self):
        run("tmux", "resize-window", "-t", self.SESSION, "-x", str(self.rng.randrange(40, 120)),
            "-y", str(self.rng.randrange(16, 40)))

    def alive(self):
        """Gone only when tmux says the pane's process has ended (or the pane is gone)."""
        for _ in range(3):
            answer = run("tmux", "list-panes", "-t", self.SESSION, "-F", "#{pane_dead}")
            if answer.returncode == 0:
                return answer.stdout.split() == ["0"]
            time.sleep(0.2)
        return False

    def how_it_ended(self):
        status = run("tmux", "list-panes", "-t", self.SESSION, "-F", "#{pane_dead_status} #{pane_dead_signal}").stdout
        return "status and signal %s after %r; its screen before:\n%s" % (status.strip(), self.last_keys,
                                                                          "\n".join(self.last_screen))

    def end(self):
        run("tmux", "kill-session", "-t", self.SESSION)


class XKeyboard:
    """Keys pressed through the X server's test extension, and the window that has the keyboard, asked of the
    server from this process: an xdotool run for each would make thousands of About boxes take an hour."""

    # How long each key stays down or up, as a typist's would: keys pressed
    # with no time between them are lost while an assistive tool listens.
    HOLD_SECONDS = 0.01

    def __init__(self):
        x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
        x11.XStringToKeysym.restype, x11.XStringToKeysym.argtypes = ctypes.c_ulong, [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype, x11.XKeysymToKeycode.argtypes = ctypes.c_ubyte, [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11, self.xtst = x11, xtst
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("soak: cannot open the X display")

    def press(self, *chords):
        """Each chord ("Alt_L+h", "Return"): its keys down in order, then up in reverse."""
        for chord in chords:
            codes = [self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(k.encode())) for k in chord.split("+")]
            for code, down in [(c, True) for c in codes] + [(c, False) for c in reversed(codes)]:
                self.xtst.XTestFakeKeyEvent(self.display, code, down, 0)
                self.x11.XFlush(self.display)
                time.sleep(self.HOLD_SECONDS)

    def focus(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x11.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def focus_name(self):
        name = ctypes.c_char_p()
        if not self.x11.XFetchName(self.display, self.focus(), ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode("utf-8", "replace")
        self.x11.XFree(name)
        return text


def wait_for(condition, seconds):
    end = time.time() + seconds
    while not condition():
        if time.time() > end:
            return False
        time.sleep(0.002)
    return True


def listen_to_accessibility():
    """An assistive tool on the bus that listens to every object, window and focus event, as a screen reader does."""
    code = ("import pyatspi\n"
            "pyatspi.Registry.registerEventListener(lambda event: None, 'object:', 'window:', 'focus:')\n"
            "pyatspi.Registry.start()\n")
    return subprocess.Popen(["/usr/bin/python3", "-c", code])


def about_boxes(velmora, boxes, work):
    """Opens and closes the About box (Alt+H, Enter, then Enter on OK) in a window ABOUT_WARM_UP + boxes times;
    returns what failed."""
    listener = listen_to_accessibility()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([velmora], env=env, stdout=open(os.path.join(work, "about.out"), "w"),
                               stderr=subprocess.STDOUT)
    failures, retries = [], 0
    try:
        main = int(run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid),
                       "--name", "^Velmora$").stdout.split()[0])
        run("xdotool", "windowactivate", "--sync", str(main))
        keyboard = XKeyboard()
        time.sleep(1.0)
        start = time.time()
        taken = {}
        for box in range(1, ABOUT_WARM_UP + boxes + 1):
            # A menu key lost on the way is pressed again; the Escapes close
            # whatever it opened instead.
            for _ in range(5):
                keyboard.press("Alt_L+h", "Return")
                if wait_for(lambda: keyboard.focus_name() == "About Velmora", 2):
                    break
                retries += 1
                keyboard.press("Escape", "Escape")
                wait_for(lambda: keyboard.focus() == main, 2)
            else:
                failures.append("about box %d did not open" % box)
                break
            keyboard.press("Return")
            if not wait_for(lambda: keyboard.focus() == main, 10):
                failures.append("about box %d did not close" % box)
                break
            if box in (1, ABOUT_WARM_UP, ABOUT_WARM_UP + boxes):
                time.sleep(1.0)
                taken[box] = sample(process.pid)
        if not failures:
            (rss_start, fds_start), (rss_warm, fds_warm), (rss_end, fds_end) = [taken[b] for b in sorted(taken)]
            print("about box: %d boxes after %d to warm up, %.1f a second (%d key retries); resident memory %d kB "
                  "after the first, %d kB after the warm-up, %d kB at the end (%+d kB); descriptors %d, %d, %d"
                  % (boxes, ABOUT_WARM_UP, (ABOUT_WARM_UP + boxes) / (time.time() - start), retries, rss_start,
                     rss_warm, rss_end, rss_end - rss_warm, fds_start, fds_warm, fds_end), flush=True)
            if rss_end - rss_warm > ABOUT_BOUND_KB:
                failures.append("memory grew by %d kB over %d About boxes (bound %d kB)"
                                % (rss_end - rss_warm, boxes, ABOUT_BOUND_KB))
            # Only growth is a leak: Qt's pooled threads end after 30 idle
            # seconds, each closing a descriptor, whenever that falls.
            if fds_end > fds_warm:
                failures.append("descriptors grew from %d to %d over %d About boxes" % (fds_warm, fds_end, boxes))
    finally:
        if process.poll() is not None:
            failures.append("velmora ended: status %s" % process.returncode)
        process.terminate()
        process.wait(10)
        listener.terminate()
        listener.wait(10)
    for failure in failures:
        print("about box: FAIL: %s" % failure, flush=True)
    return failures


def summary(target, warm_up_end):
    """Memory and descriptors at the start, after the warm-up and at the end (medians of a minute)."""
    def median_near(start, end):
        rows = [s for s in target.samples if start <= s[0] < end] or target.samples[-1:]
        return statistics.median(s[1] for s in rows), statistics.median(s[2] for s in rows)
    t0, t_end = target.samples[0][0], target.samples[-1][0]
    start = target.samples[0][1:]
    warm = median_near(warm_up_end, warm_up_end + 60)
    end = median_near(t_end - 60, t_end + 1)
    print("%s: %d inputs; resident memory %d kB at start, %d kB after warm-up, %d kB at the end (max %d kB); "
          "descriptors %d, %d, %d" % (target.name, target.actions, start[0], warm[0], end[0],
                                      max(s[1] for s in target.samples), start[1], warm[1], end[1]), flush=True)
    if end[0] - warm[0] > RSS_BOUND_KB:
        target.fail("memory grew by %d kB after the warm-up (bound %d kB)" % (end[0] - warm[0], RSS_BOUND_KB))
    if end[1] - warm[1] > FD_BOUND:
        target.fail("descriptors grew by %d after the warm-up" % (end[1] - warm[1]))
    with open(os.path.join(WORK, target.name + "-samples.csv"), "w") as csv:
        csv.write("seconds,rss_kb,fds\n")
        for s in target.samples:
            csv.write("%.0f,%d,%d\n" % (s[0] - t0, s[1], s[2]))


def hostile_run(velmora, minutes, work, seed):
    """Both kinds of run under random input for the minutes given; returns what failed."""
    rng = random.Random(seed)
    print("soak: %s minutes, seed %d, work dir %s" % (minutes, seed, work), flush=True)
    targets = [Window(velmora, random.Random(rng.random()), work), Terminal(velmora, random.Random(rng.random()), work)]
    start = time.time()
    finish = start + minutes * 60
    warm_up_end = start + (finish - start) / 5
    next_sample = next_check = start
    while time.time() < finish and not any(t.failures for t in targets):
        now = time.time()
        if now >= next_sample:
            for t in targets:
                t.record(now)
            next_sample = now + SAMPLE_SECONDS
        if now >= next_check:
            time.sleep(1.0)
            for t in targets:
                t.check_still()
            next_check = time.time() + CHECK_SECONDS
        for t in targets:
            if not t.alive():
                t.fail("velmora ended: %s" % t.how_it_ended())
                continue
            t.step()
        time.sleep(0.05)
    for t in targets:
        if t.samples:
            summary(t, warm_up_end)
        t.end()
    return [f for t in targets for f in t.failures]


def main(velmora, minutes, boxes, work, seed):
    failed = about_boxes(velmora, boxes, work) if boxes > 0 else []
    if minutes > 0:
        failed += hostile_run(velmora, minutes, work, seed)
    print("soak: %s" % ("FAILED: %d check(s)" % len(failed) if failed else "passed"), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    VELMORA, MINUTES, WORK = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    BOXES = int(sys.argv[4]) if len(sys.argv) > 4 else ABOUT_BOXES
    sys.exit(main(VELMORA, MINUTES, BOXES, WORK, int(os.environ.get("SOAK_SEED", "1"))))
