# The common part of the roads that drive the real program under Xvfb (tests/*/real_*.sh) and
# of the speed checks in tools/*_real_check.sh, sourced by them with the road's arguments:
#
#   source "$(dirname "$0")/../common/real_run.sh" "$@"        (from tests/<folder>/)
#   source "$(dirname "$0")/../tests/common/real_run.sh" "$@"  (from tools/)
#
# Every road is called alike:   tests/<folder>/real_<name>.sh [build folder]
# (default: the checkout's build/). It works in a fresh temporary folder, keeps its pictures
# and files only when ZD_REAL_KEEP names a folder (they go to ZD_REAL_KEEP/<road>, with the
# trace of the keys and focus changes the program and its file-dialog companion received,
# input_trace.txt, unless ZD_FILEDIALOG_LOG names another file), exits 0
# only when its checks held, and its last line says what it checked (real_done) or where it
# failed. A road whose peer program is missing exits 77 (counted as skipped; under CI=true it
# fails instead).
#
# On sourcing: BUILD is the build folder (absolute), ROAD the road's name, R a fresh folder
# (removed at exit), OUT the folder for what the road writes and compares ($R/out, or kept),
# REAL_ENV the program's own folders (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
# ZD_SHARED_DATA_DIR, XDG_RUNTIME_DIR, TMPDIR) and REAL_ROOT the checkout; the working folder
# is the checkout. REAL_ARGS holds the arguments after the build folder (the speed checks'
# own options).
#
# Starting things:
#   real_xvfb [screen]        an X server of its own (Xvfb picks a free display; DISPLAY_NUMBER
#                             forces one), screen default 1280x1024x24; DISPLAY is exported
#   real_homes [folder]       fresh folders for the program (REAL_ENV, default "$R/env")
#   real_inch_per_pixel       the user's settings ask for a first view of one inch per pixel
#   real_flat_background      the user's settings ask for a plain background (no gradient)
#   real_env command...       runs the command with the program's folders and the real host
#   real_program args...      the program in the background with those folders (pid in $R/pid,
#                             output in $R/log.txt)
#   real_probe picture seconds args...
#                             the window probe runs the program (PROBE its pid): it saves the
#                             window's picture after the seconds given, or at once on
#                             real_probe_end, and closes the program as a window manager does
#   real_twin binary filter [NAME=value...]
#                             the headless half of the road: the test binary ($BUILD/<binary>)
#                             with the filter, offscreen, with the variables given; fails
#                             unless at least one test ran and none failed or skipped
# Waiting (each bounded; on time-out the road fails and says what it waited for):
#   real_ready [seconds]      the program's main window is up and the program idle
#   real_sync [seconds]       the program has handled every input sent so far (a mark through
#                             the X server, written back by the program when it next waits)
#   real_dialog_sync [secs]   the same for the file-dialog companion
#   real_wait_window regex [seconds]
#                             a visible window whose title matches; REAL_WID is its id
#   real_wait_gone regex [seconds]
#                             no visible window with such a title is left
#   real_wait_file path [seconds]
#                             the file exists and is not empty
#   real_wait_log regex [seconds] [file]
#                             a line of the program's output ($R/log.txt) matches
#   real_wait_change x y w h [seconds]
#                             the screen's rectangle differs from what it shows now
#   real_wait_stable x y w h [quiet ms] [seconds]
#                             the rectangle has not changed for the quiet time (default 300)
#   real_wait_exit [seconds]  the program has ended
#   real_file_dialog [regex]  the companion's file dialog is up with the keyboard
# Steps:
#   X xdotool-args...         an xdotool step to the program, then real_sync
#   XD xdotool-args...        an xdotool step to the companion, then real_dialog_sync
#   XN xdotool-args...        an xdotool step with no wait (a step that opens the companion's
#                             file dialog, during which the program waits for it; or one that
#                             makes the program busy on purpose)
#   real_hold seconds         the input itself lasts that long (a button held for a pop-out's
#                             delay, a pause a double click must not bridge): never a wait for
#                             the program, which real_sync and the waits above are for
#   real_grab file            the whole screen as a PNG
#   real_answer_box key [regex] [seconds]
#                             waits for a message box (title default "^Zandor$") and presses
#                             the key in it
#   real_key_in window key    gives the window the keyboard and presses the key in it
#   real_probe_end [key]      the probe takes its picture now and closes the program; a save
#                             question is answered with the key (default n)
#   real_quit [key]           Ctrl+Q, a save question answered with the key (default n), and
#                             the program's end awaited
#   real_closed_cleanly       fails unless the program's log ends with the session's close
#   real_peer command         the peer program is there; else the road is skipped (77), or
#                             fails under CI=true
#   real_done text            the road's last line: what it checked
#   REAL_AT_EXIT+=(command)   a command run first at exit, whatever the status (evidence kept);
#                             on a failure the titles of the windows up are printed, and the
#                             screen is kept as failed_screen.png when ZD_REAL_KEEP is set
# and steps many roads take: real_solids_palette, real_two_lines, real_circle,
# real_extrude_circle; and
#   real_halves_png file    a 64 x 32 PNG, its left half red and its right half blue

set -euo pipefail

REAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ROAD="$(basename "$0" .sh)"
if [[ $# -ge 1 && -n "$1" ]]; then
    BUILD="$(cd "$1" && pwd)" || { echo "$ROAD: no build folder $1" >&2; exit 2; }
    shift
else
    BUILD="$REAL_ROOT/${BUILD:-build}"
fi
REAL_ARGS=("$@")
set --
[[ -x "$BUILD/tree/bin/zandor" ]] || { echo "$ROAD: no program in $BUILD/tree/bin" >&2; exit 2; }
cd "$REAL_ROOT"

R="$(mktemp -d "${TMPDIR:-/tmp}/zd_$ROAD.XXXXXX")"
if [[ -n "${ZD_REAL_KEEP:-}" ]]; then
    mkdir -p "$ZD_REAL_KEEP"
    OUT="$(cd "$ZD_REAL_KEEP" && pwd)/$ROAD"
    rm -rf "$OUT"
    export ZD_FILEDIALOG_LOG="${ZD_FILEDIALOG_LOG:-$OUT/input_trace.txt}"
else
    OUT="$R/out"
fi
mkdir -p "$OUT"
XPID=""
PROBE=""
REAL_MARK=0
REAL_DIALOG_MARK=0
REAL_DONE=""

real_fail() {
    echo "$ROAD: FAILED: $*" >&2
    exit 1
}

# The processes the road started (the program, the probe, the X server), by pid, with their
# start times. Once a process has ended its pid names nothing of the road's: on a busy machine
# pids come round again within minutes, and a check or a kill by the old pid would reach
# another's process (an X server of another road, a compiler).
declare -A REAL_STARTED=()
real_start_time() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    read -ra fields <<<"${stat##*) }"
    echo "${fields[19]}"  # the 22nd field, after the pid and the name
}
real_started() { REAL_STARTED[$1]=$(real_start_time "$1"); }
# The process is running (or ended and not yet reaped); for one the road did not start (the
# probe's child) the pid alone is asked.
real_alive() {
    local pid=$1
    [[ -n "$pid" ]] || return 1
    if [[ -z "${REAL_STARTED[$pid]+set}" ]]; then
        kill -0 "$pid" 2>/dev/null
        return
    fi
    [[ -n "${REAL_STARTED[$pid]}" && "$(real_start_time "$pid")" == "${REAL_STARTED[$pid]}" ]]
}

# Commands run first at exit (a check keeping its evidence), whatever the exit status.
REAL_AT_EXIT=()

real_cleanup() {
    local rc=$? pid _ command
    trap - EXIT
    for command in "${REAL_AT_EXIT[@]}"; do
        $command || true
    done
    # A failure tells which windows were up, and keeps the screen when the evidence is kept.
    if ((rc != 0)) && [[ $rc != 77 ]] && real_alive "$XPID"; then
        local wid titles=""
        for wid in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            titles+=" [$(xdotool getwindowname "$wid" 2>/dev/null || true)]"
        done
        echo "$ROAD: windows up at the failure:${titles:- none}" >&2
        if [[ -n "${ZD_REAL_KEEP:-}" ]]; then
            real_grab "$OUT/failed_screen.png" 2>/dev/null || true
        fi
    fi
    pid=$(cat "$R/pid" 2>/dev/null || true)
    if real_alive "$pid"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 30); do real_alive "$pid" || break; sleep 0.1; done
        real_alive "$pid" && kill -9 "$pid" 2>/dev/null || true
    fi
    if real_alive "$PROBE"; then
        kill "$PROBE" 2>/dev/null || true
    fi
    # The X server's end takes every client still on it (the companion among them).
    if real_alive "$XPID"; then
        kill "$XPID" 2>/dev/null || true
        for _ in $(seq 1 30); do real_alive "$XPID" || break; sleep 0.1; done
    fi
    if ((rc != 0)) && [[ $rc != 77 ]]; then
        local what
        for what in log.txt probe.txt xvfb.txt; do
            if [[ -s "$R/$what" ]]; then
                echo "--- $what (last lines) ---" >&2
                tail -n 20 "$R/$what" >&2 || true
            fi
        done
        [[ -n "${ZD_REAL_KEEP:-}" ]] && echo "$ROAD: what it wrote is in $OUT" >&2
        echo "$ROAD: FAILED (exit $rc)" >&2
    fi
    rm -rf "$R" 2>/dev/null || true
    exit $rc
}
trap real_cleanup EXIT
trap 'echo "$ROAD: line $LINENO failed: $BASH_COMMAND" >&2' ERR

real_homes() {
    REAL_ENV="${1:-$R/env}"
    local d
    for d in HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME ZD_SHARED_DATA_DIR XDG_RUNTIME_DIR \
             TMPDIR; do
        mkdir -p "$REAL_ENV/$d"
    done
    chmod 700 "$REAL_ENV/XDG_RUNTIME_DIR"
    # The standard views of the older convention, as the headless twins of the roads ask for
    # (their screen points were laid out in those views).
    local environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
    mkdir -p "$environ"
    printf '[General]\nAerospaceViewDefs=FALSE\n' >>"$environ/zdPrefs.ini"
}
real_homes

real_inch_per_pixel() {
    local environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
    mkdir -p "$environ"
    printf '[View]\nPageScale=0\n' >>"$environ/zdPrefs.ini"
}

real_flat_background() {
    local environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
    mkdir -p "$environ"
    printf '[Colors]\nEnable_Gradient=FALSE\n' >>"$environ/zdPrefs.ini"
}

real_xvfb() {
    local screen="${1:-1280x1024x24}" n="" _
    # The server listens on the abstract local socket only: a socket file in /tmp/.X11-unix
    # that a server ending beside this one removes would cut this road's clients off. It never
    # resets when its last client leaves (the check below, or a program that quit before the
    # next start): a client connecting during the reset was refused ("could not connect to
    # display").
    if [[ -n "${DISPLAY_NUMBER:-}" ]]; then
        Xvfb ":$DISPLAY_NUMBER" -screen 0 "$screen" -noreset -nolisten tcp -nolisten unix >"$R/xvfb.txt" 2>&1 &
        XPID=$!
        real_started "$XPID"
        n=$DISPLAY_NUMBER
    else
        # The server takes the first free display itself and tells which: roads running side
        # by side never collide.
        Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp -nolisten unix 3>"$R/display" \
            >"$R/xvfb.txt" 2>&1 &
        XPID=$!
        real_started "$XPID"
        for _ in $(seq 1 100); do
            n=$(tr -dc '0-9' <"$R/display" 2>/dev/null || true)
            [[ -n "$n" ]] && break
            real_alive "$XPID" || break
            sleep 0.05
        done
    fi
    [[ -n "$n" ]] || real_fail "Xvfb did not start"
    export DISPLAY=":$n"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    real_fail "Xvfb on $DISPLAY does not answer"
}

# The env command that gives the program its own folders and the real host. Background jobs
# run it as a plain command (not through a function), so that $! is the process that becomes
# the program or the probe and a signal sent to it reaches them, not a subshell.
real_env_args() {
    REAL_ENV_ARGS=(env -u QT_QPA_PLATFORM HOME="$REAL_ENV/HOME" XDG_DATA_HOME="$REAL_ENV/XDG_DATA_HOME"
        XDG_CONFIG_HOME="$REAL_ENV/XDG_CONFIG_HOME" XDG_CACHE_HOME="$REAL_ENV/XDG_CACHE_HOME"
        ZD_SHARED_DATA_DIR="$REAL_ENV/ZD_SHARED_DATA_DIR"
        XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" TMPDIR="$REAL_ENV/TMPDIR"
        ZD_INPUT_SYNC_FILE="$R/sync")
}

real_env() {
    real_env_args
    "${REAL_ENV_ARGS[@]}" "$@"
}

real_program() {
    real_env_args
    rm -f "$R/sync.zandor"
    "${REAL_ENV_ARGS[@]}" "$BUILD/tree/bin/zandor" "$@" >>"$R/log.txt" 2>&1 &
    echo $! >"$R/pid"
    real_started $!
}

real_probe() {
    local picture=$1 seconds=$2
    shift 2
    real_env_args
    rm -f "$R/sync.zandor"
    "${REAL_ENV_ARGS[@]}" "$BUILD/zd_window_probe" "Zandor v8" "$picture" "$seconds" \
        "$BUILD/tree/bin/zandor" "$@" >>"${REAL_PROBE_LOG:-$R/probe.txt}" 2>&1 &
    PROBE=$!
    real_started "$PROBE"
}

# The program's pid: the one started by real_program, else the probe's child.
real_pid() {
    if [[ -s "$R/pid" ]]; then
        cat "$R/pid"
    elif real_alive "$PROBE"; then
        pgrep -P "$PROBE" -n 2>/dev/null || true
    fi
}

real_running() {
    local pid
    pid=$(real_pid)
    real_alive "$pid"
}

# Sets the mark property of the root window and waits for FILE to hold it.
real_mark_wait() {
    local file=$1 mark=$2 seconds=$3 what=$4 who=${5:-program} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 50) }')
    while ((i < limit)); do
        # Sent again every two seconds: a process still starting may not watch yet.
        ((i % 100 == 0)) && xprop -root -f _ZD_INPUT_SYNC 8s -set _ZD_INPUT_SYNC "$mark"
        [[ "$(cat "$file" 2>/dev/null)" == "$mark" ]] && return 0
        if ((i % 25 == 0)); then
            if [[ $who == program ]] && ! real_running; then
                real_fail "the program ended while waiting for $what"
            fi
            # A dialog that has ended has handled its last input: the program takes over.
            [[ $who != program ]] && ! real_dialog_running && return 0
        fi
        sleep 0.02
        i=$((i + 1))
    done
    real_fail "the $who did not become idle within $seconds s ($what)"
}

real_sync() {
    REAL_MARK=$((REAL_MARK + 1))
    real_mark_wait "$R/sync.zandor" "p$REAL_MARK" "${1:-60}" "input mark $REAL_MARK"
}

real_dialog_sync() {
    REAL_DIALOG_MARK=$((REAL_DIALOG_MARK + 1))
    real_mark_wait "$R/sync.zandor-filedialog" "d$REAL_DIALOG_MARK" "${1:-30}" \
        "dialog mark $REAL_DIALOG_MARK" "file dialog"
}

real_wait_window() {
    local regex=$1 seconds=${2:-30} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    REAL_WID=""
    while ((i < limit)); do
        REAL_WID=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -1 || true)
        [[ -n "$REAL_WID" ]] && return 0
        # A program that has ended brings no window.
        if ((i % 10 == 9)) && { [[ -s "$R/pid" ]] || [[ -n "$PROBE" ]]; } && ! real_running; then
            real_fail "the program ended while waiting for a window titled /$regex/"
        fi
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "no window titled /$regex/ within $seconds s"
}

real_wait_gone() {
    local regex=$1 seconds=${2:-30} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    while ((i < limit)); do
        xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1 || return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "a window titled /$regex/ is still up after $seconds s"
}

real_ready() {
    real_wait_window '^Zandor v8' "${1:-60}"
    real_sync "${1:-60}"
}

real_wait_file() {
    local path=$1 seconds=${2:-30} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    while ((i < limit)); do
        [[ -s "$path" ]] && return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "no file $path within $seconds s"
}

real_wait_log() {
    local regex=$1 seconds=${2:-30} file=${3:-$R/log.txt} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    while ((i < limit)); do
        grep -Eq -- "$regex" "$file" 2>/dev/null && return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "no line /$regex/ in $(basename "$file") within $seconds s"
}

real_wait_change() {
    "$BUILD/zd_screen_wait" change "$1" "$2" "$3" "$4" "${5:-15}" ||
        real_fail "the screen at $1,$2 ${3}x$4 did not change within ${5:-15} s"
}

real_wait_stable() {
    "$BUILD/zd_screen_wait" stable "$1" "$2" "$3" "$4" "${5:-300}" "${6:-30}" ||
        real_fail "the screen at $1,$2 ${3}x$4 did not settle within ${6:-30} s"
}

real_wait_exit() {
    local seconds=${1:-30} i=0 limit
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    while ((i < limit)); do
        real_running || return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "the program did not end within $seconds s"
}

real_file_dialog() {
    local title="${1:-^(Open|Save As)\$}"
    real_wait_window "$title" 30
    xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
    real_dialog_sync
}

X() {
    xdotool "$@"
    real_sync
}

real_dialog_running() {
    pgrep -f "zandor-filedialog.*$R" >/dev/null 2>&1
}

XD() {
    xdotool "$@"
    # A key that closes the dialog ends the companion: then the wait ends with it.
    real_dialog_sync
}

XN() {
    xdotool "$@"
}

real_hold() {
    sleep "$1"
}

real_grab() {
    xwd -root -silent >"$R/shot.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/shot.xwd" "$1"
}

# The key pressed and let go in the window, which is given the keyboard first. Both go through
# the server's own input (XTEST), as a user's keys do: with --window xdotool sends each event
# that way only while the window has the keyboard, else as a synthetic event to it; a message
# box closes on the press, so its release went synthetic, the server kept the key held down
# (repeating it into the window that had the keyboard next) and the next press of that key,
# a Return typed into the companion's file dialog, was lost. Only a window that never gets
# the keyboard is sent both synthetic, and the key is then let go through the server as well
# (in case the window got the keyboard between the two; the server ignores the release of a
# key that is up). The step ends once the server holds no key down.
real_key_in() {
    local wid=$1 key=$2
    if xdotool windowfocus --sync "$wid" 2>/dev/null; then
        xdotool key "$key"
    else
        xdotool key --window "$wid" "$key" 2>/dev/null || xdotool key "$key"
        xdotool keyup "$key"
    fi
    "$BUILD/zd_screen_wait" keys 10 || real_fail "the key $key is still held down"
}

real_answer_box() {
    local key=$1 regex=${2:-^Zandor\$} seconds=${3:-30}
    real_wait_window "$regex" "$seconds"
    real_key_in "$REAL_WID" "$key"
}

# After the close request the program ends, or asks whether to save (answered with KEY).
real_await_end() {
    local key=$1 seconds=${2:-60} i=0 limit answered=""
    limit=$(awk -v s="$seconds" 'BEGIN { print int(s * 10) }')
    while ((i < limit)); do
        if [[ -n "$PROBE" ]]; then
            real_alive "$PROBE" || return 0
        else
            real_running || return 0
        fi
        if [[ -z "$answered" ]] && xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1; then
            local wid
            wid=$(xdotool search --onlyvisible --name '^Zandor$' | head -1)
            xdotool windowfocus --sync "$wid" 2>/dev/null || true
            xdotool key "$key"
            answered=1
        fi
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "the program did not end within $seconds s of the close request"
}

real_probe_end() {
    [[ -n "$PROBE" ]] || real_fail "no probe runs"
    real_alive "$PROBE" && kill -USR2 "$PROBE" 2>/dev/null || true
    real_await_end "${1:-n}"
    local rc=0
    wait "$PROBE" || rc=$?
    PROBE=""
    REAL_PROBE_RC=$rc
    ((rc == 0)) || real_fail "the window probe answered $rc"
}

real_quit() {
    xdotool key ctrl+q
    real_await_end "${1:-n}"
}

real_closed_cleanly() {
    # The program's log lies in its data folder, not necessarily below HOME.
    local log last=""
    log=$(find "$REAL_ENV" -name AppLog.log | head -1)
    [[ -n "$log" ]] && last=$(tail -n 1 "$log" | tr -d '\r')
    echo "log's last line: $last"
    [[ "$last" == *"Session Closed." ]] && return 0
    echo "the program's log does not end with the session's close"
    return 1
}

real_twin() {
    local binary=$1 filter=$2 out rc=0
    shift 2
    out="$R/twin-$(date +%s%N).txt"
    env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" ZD_ROAD_PICTURES="$OUT" \
        "$@" "$BUILD/$binary" --gtest_filter="$filter" >"$out" 2>&1 || rc=$?
    cat "$out"
    ((rc == 0)) || real_fail "the headless half ($binary $filter) failed"
    grep -q '^\[  SKIPPED \]' "$out" && real_fail "the headless half ($binary $filter) skipped"
    grep -Eq '^\[  PASSED  \] [1-9]' "$out" || real_fail "no test of the headless half matches $filter"
    return 0
}

real_peer() {
    command -v "$1" >/dev/null 2>&1 && return 0
    if [[ "${CI:-}" == "true" ]]; then
        real_fail "the peer $1 is not installed (CI needs every peer)"
    fi
    echo "$ROAD: skipped: the peer $1 is not installed"
    exit 77
}

real_done() {
    REAL_DONE="$*"
    echo "$ROAD: ok: $*"
}

real_solids_palette() {
    X key alt+w
    X key Down
    X key Down
    X key Down
    X key Return
}

real_halves_png() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
w, h = 64, 32
rows = b"".join(b"\0" + b"".join(b"\xff\0\0" if x < 32 else b"\0\0\xff" for x in range(w))
                for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
}

real_two_lines() {
    X mousemove 15 109 click 1
    X mousemove 400 300 click 1
    X mousemove 500 300
    X mousemove 600 300 click 1
    X mousemove 400 400 click 1
    X mousemove 500 400
    X mousemove 600 400 click 1
}

real_circle() {
    X mousemove 15 157 click 1
    X mousemove 500 400 click 1
    X mousemove 550 400
    X mousemove 600 400
    X mousemove 620 400 click 1
}

# On a 1920 x 1080 screen, after real_circle and the isometric view zoomed to it: Window >
# Solids, the Profiles cell held and Extrude chosen on its pop-out, the message line's method
# field set to "along the normal", 20 typed as the length and the circle's rim clicked.
real_extrude_circle() {
    real_solids_palette
    X mousemove 55 108 mousedown 1
    real_wait_change 70 96 150 24
    X mousemove 114 108
    X mousemove 115 108 mouseup 1
    X mousemove 185 63 click 1
    X key Down
    X key Return
    X key 2
    X key 0
    X key Return
    X mousemove 783 750 click 1
    X mousemove 900 800
}
