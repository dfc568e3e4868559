/* startup_probe.c: starts a program under X and prints how long until its window is mapped and drawn, and its peak memory. */
/*
 * Usage: startup_probe [--title TITLE] [--settle MS] [--timeout MS] PROGRAM [ARG...]
 *
 * Prints one line:
 *   mapped_ms <t> drawn_ms <t> cpu_ms <t> peak_rss_kib <n> window <w>x<h>
 *
 * The clock (CLOCK_MONOTONIC) starts just before the program is spawned.
 * "Mapped" is the MapNotify of the program's window, seen through
 * SubstructureNotify on the root window: the first window mapped as a
 * child of the root that is not override-redirect, whose _NET_WM_PID is the
 * program's process (Qt sets it on every top-level it creates, so windows of
 * other clients never match), with a size above 1x1 (Qt's helper windows
 * are 1x1 or 3x3 and never mapped anyway) and, with --title, whose
 * _NET_WM_NAME or WM_NAME is TITLE. This needs no window manager: with one,
 * the program's window would be reparented into a frame and its MapNotify
 * would go to the frame, not the root. "Drawn" is the first Damage the
 * window takes after it is mapped: a Qt top-level has no background of its
 * own, so the server paints nothing on the map, and the first damage is the
 * program's first frame. The damage object is made when the window is
 * created, so a quick first frame is not missed.
 *
 * Once the window is drawn, the probe waits --settle milliseconds (300 by
 * default) for the program to finish what it does after its first frame,
 * ends it with SIGTERM and reads its peak resident set size (ru_maxrss)
 * and the processor time it used (user and system, all threads) from
 * wait4()'s rusage. The processor time suffers less than the clock from
 * other work on the machine. Exit status 0 on success, 1 when the program ended
 * early, no window came within --timeout milliseconds (20000), or X failed.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char **environ;

#define MAX_WATCHED 64

static double Now(void)
{
    struct timespec Ts;
    clock_gettime(CLOCK_MONOTONIC, &Ts);
    return Ts.tv_sec * 1e3 + Ts.tv_nsec / 1e6;
}

static xcb_atom_t Atom(xcb_connection_t *Conn, const char *Name)
{
    xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(Conn, xcb_intern_atom(Conn, 0, (uint16_t)strlen(Name), Name), NULL);
    xcb_atom_t Result = Reply ? Reply->atom : XCB_ATOM_NONE;
    free(Reply);
    return Result;
}

/* A property's value as a zero-terminated string (or NULL), and its
   length in bytes. */
static char *Property(xcb_connection_t *Conn, xcb_window_t Window, xcb_atom_t Name, xcb_atom_t Type, int *lpLength)
{
    xcb_get_property_reply_t *Reply =
        xcb_get_property_reply(Conn, xcb_get_property(Conn, 0, Window, Name, Type, 0, 1024), NULL);
    char *Value = NULL;
    if (Reply && Reply->type != XCB_ATOM_NONE) {
        int nLength = xcb_get_property_value_length(Reply);
        Value = malloc((size_t)nLength + 1);
        memcpy(Value, xcb_get_property_value(Reply), (size_t)nLength);
        Value[nLength] = 0;
        *lpLength = nLength;
    }
    free(Reply);
    return Value;
}

struct Atoms {
    xcb_atom_t NetWmPid, NetWmName, Utf8String;
};

/* Is this newly mapped window the program's own window? */
static int IsProgramWindow(xcb_connection_t *Conn, const struct Atoms *A, xcb_window_t Window, pid_t Pid, const char *lpTitle,
                           int *lpWidth, int *lpHeight)
{
    int nLength = 0;
    char *lpPid = Property(Conn, Window, A->NetWmPid, XCB_ATOM_CARDINAL, &nLength);
    int bOurs = lpPid && nLength == 4 && *(uint32_t *)lpPid == (uint32_t)Pid;
    free(lpPid);
    if (!bOurs)
        return 0;
    xcb_get_geometry_reply_t *Geometry = xcb_get_geometry_reply(Conn, xcb_get_geometry(Conn, Window), NULL);
    if (!Geometry)
        return 0;
    *lpWidth = Geometry->width;
    *lpHeight = Geometry->height;
    free(Geometry);
    if (*lpWidth <= 1 || *lpHeight <= 1)
        return 0;
    if (!lpTitle)
        return 1;
    char *lpName = Property(Conn, Window, A->NetWmName, A->Utf8String, &nLength);
    if (!lpName)
        lpName = Property(Conn, Window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, &nLength);
    int bMatch = lpName && strcmp(lpName, lpTitle) == 0;
    free(lpName);
    return bMatch;
}

static void Usage(void)
{
    fprintf(stderr, "usage: startup_probe [--title TITLE] [--settle MS] [--timeout MS] PROGRAM [ARG...]\n");
    exit(2);
}

int main(int argc, char **argv)
{
    const char *lpTitle = NULL;
    double fSettle = 300, fTimeout = 20000;
    int nArg = 1;
    for (; nArg < argc && strncmp(argv[nArg], "--", 2) == 0; nArg += 2) {
        if (strcmp(argv[nArg], "--") == 0) {
            ++nArg;
            break;
        }
        if (nArg + 1 >= argc)
            Usage();
        if (strcmp(argv[nArg], "--title") == 0)
            lpTitle = argv[nArg + 1];
        else if (strcmp(argv[nArg], "--settle") == 0)
            fSettle = atof(argv[nArg + 1]);
        else if (strcmp(argv[nArg], "--timeout") == 0)
            fTimeout = atof(argv[nArg + 1]);
        else
            Usage();
    }
    if (nArg >= argc)
        Usage();

    xcb_connection_t *Conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(Conn)) {
        fprintf(stderr, "startup_probe: cannot connect to the X server (DISPLAY)\n");
        return 1;
    }
    const xcb_query_extension_reply_t *Damage = xcb_get_extension_data(Conn, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(Conn, xcb_damage_query_version(Conn, 1, 1), NULL));
    struct Atoms A = {Atom(Conn, "_NET_WM_PID"), Atom(Conn, "_NET_WM_NAME"), Atom(Conn, "UTF8_STRING")};
    xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Conn)).data->root;
    uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t Selected = xcb_change_window_attributes_checked(Conn, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_generic_error_t *Error = xcb_request_check(Conn, Selected); /* a round trip: selected before the spawn */
    if (Error) {
        fprintf(stderr, "startup_probe: cannot watch the root window\n");
        return 1;
    }

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addclose(&Actions, xcb_get_file_descriptor(Conn));
    double fStart = Now();
    pid_t Pid;
    int nSpawn = posix_spawnp(&Pid, argv[nArg], &Actions, NULL, argv + nArg, environ);
    if (nSpawn != 0) {
        fprintf(stderr, "startup_probe: cannot start %s: %s\n", argv[nArg], strerror(nSpawn));
        return 1;
    }

    /* Windows created since the spawn, each given a damage object. */
    int nWatched = 0;
    xcb_window_t Window = XCB_WINDOW_NONE;
    int nWidth = 0, nHeight = 0;
    double fMapped = -1, fDrawn = -1, fDeadline = fStart + fTimeout;
    int bFailed = 0;
    while (fDrawn < 0 || Now() < fDrawn + fSettle) {
        double fLimit = fDrawn < 0 ? fDeadline : fDrawn + fSettle;
        int nWait = (int)(fLimit - Now()) + 1;
        struct pollfd Poll = {xcb_get_file_descriptor(Conn), POLLIN, 0};
        if (nWait > 0)
            poll(&Poll, 1, nWait > 50 ? 50 : nWait);
        if (waitpid(Pid, NULL, WNOHANG) != 0) {
            fprintf(stderr, "startup_probe: %s ended before its window was drawn and settled\n", argv[nArg]);
            return 1;
        }
        if (fDrawn < 0 && Now() > fDeadline) {
            fprintf(stderr, "startup_probe: no window %s within %.0f ms\n", fMapped < 0 ? "mapped" : "drawn", fTimeout);
            bFailed = 1;
            break;
        }
        xcb_generic_event_t *Event;
        while ((Event = xcb_poll_for_event(Conn))) {
            double fAt = Now();
            uint8_t Type = Event->response_type & 0x7F;
            if (Type == XCB_CREATE_NOTIFY) {
                xcb_create_notify_event_t *Create = (xcb_create_notify_event_t *)Event;
                if (Create->parent == Root && !Create->override_redirect && nWatched < MAX_WATCHED) {
                    xcb_damage_create(Conn, xcb_generate_id(Conn), Create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    ++nWatched;
                }
            } else if (Type == XCB_MAP_NOTIFY && fMapped < 0) {
                xcb_map_notify_event_t *Map = (xcb_map_notify_event_t *)Event;
                if (Map->event == Root && !Map->override_redirect &&
                    IsProgramWindow(Conn, &A, Map->window, Pid, lpTitle, &nWidth, &nHeight)) {
                    fMapped = fAt;
                    Window = Map->window;
                }
            } else if (Type == Damage->first_event + XCB_DAMAGE_NOTIFY) {
                xcb_damage_notify_event_t *Notify = (xcb_damage_notify_event_t *)Event;
                if (fMapped >= 0 && fDrawn < 0 && Notify->drawable == Window)
                    fDrawn = fAt;
            } else if (Type == 0) {
                /* An error: a watched window may be gone before its damage
                   object was made; nothing to do. */
            }
            free(Event);
        }
        xcb_flush(Conn);
        if (xcb_connection_has_error(Conn)) {
            fprintf(stderr, "startup_probe: the X connection failed\n");
            bFailed = 1;
            break;
        }
    }
    if (fDrawn >= 0 && nWatched == MAX_WATCHED)
        fprintf(stderr, "startup_probe: warning: more than %d windows created\n", MAX_WATCHED);

    kill(Pid, SIGTERM);
    int nStatus;
    struct rusage Usage;
    while (wait4(Pid, &nStatus, 0, &Usage) < 0 && errno == EINTR)
        ;
    if (bFailed)
        return 1;
    double fCpu = (Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) * 1e3 + (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e3;
    printf("mapped_ms %.2f drawn_ms %.2f cpu_ms %.2f peak_rss_kib %ld window %dx%d\n", fMapped - fStart, fDrawn - fStart, fCpu,
           Usage.ru_maxrss, nWidth, nHeight);
    xcb_disconnect(Conn);
    return 0;
}
