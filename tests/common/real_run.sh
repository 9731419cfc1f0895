# The common part of the scripts that drive the real program under Xvfb (tests/*/real_*.sh,
# tools/*_real_check.sh), sourced by them:
#
#   source "$(dirname "$0")/../common/real_run.sh"        (from tests/<folder>/)
#   source "$(dirname "$0")/../tests/common/real_run.sh"  (from tools/)
#
# On sourcing: R is a fresh folder (removed at exit), REAL_ENV the program's own folders in it
# (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, ZD_SHARED_DATA_DIR, XDG_RUNTIME_DIR,
# TMPDIR) and REAL_ROOT the checkout. Then:
#   real_xvfb [screen]       an X server (Xvfb) of its own on DISPLAY_NUMBER, else on a display
#                            nobody uses, with the screen given (default 1280x1024x24);
#                            DISPLAY is exported
#   real_homes [folder]      fresh folders for the program (REAL_ENV, default "$R/env")
#   real_inch_per_pixel      the user's settings ask for a first view of one inch per pixel
#                            (page scale 0), the view the roads laid out before the full-size
#                            first view were calibrated in (their headless twins ask for it too)
#   real_env command...      runs the command with the program's folders and the real host
#                            (QT_QPA_PLATFORM unset)
#   real_program args...     the program ($BUILD/tree/bin/zandor) in the background with those
#                            folders, its pid in $R/pid, its output in $R/log.txt
#   real_probe picture seconds args...
#                            the window probe ($BUILD/zd_window_probe) running the program with
#                            those folders in the background (PROBE its pid): it saves the
#                            frame's picture after the seconds given and ends the program;
#                            its output goes to REAL_PROBE_LOG (default "$R/probe.txt")
#   real_grab file           the whole screen as a PNG (xwd and tools/xwd_to_png.py)
#   real_file_dialog [title] waits (at most 15 s) for the file dialog of the program's companion
#                            (zandor-filedialog; a window titled "Open" or "Save As", or the
#                            title given) and gives it the keyboard; fails when none comes
#   real_closed_cleanly      after the program ended: prints its log's last line and fails
#                            unless the log ends with the session's close
#   X xdotool-args...        an xdotool step and a rest of REAL_STEP seconds (default 0.3)
# and steps that many roads take (each an X step):
#   real_solids_palette      Window > Solids through the keyboard
#   real_two_lines           the Lines cell (Single Line) and two lines, from 400 300 to 600 300
#                            and from 400 400 to 600 400
#   real_circle              the Circles cell and a circle of centre 500 400 through 620 400
# At exit the program, the probe and the X server started here are ended and R is removed.
# BUILD names the build folder (default build).

REAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${BUILD:-build}"
R="$(mktemp -d)"
XPID=""
PROBE=""

real_cleanup() {
    kill "$(cat "$R/pid" 2>/dev/null)" 2>/dev/null || true
    [[ -n "$PROBE" ]] && kill "$PROBE" 2>/dev/null || true
    [[ -n "$XPID" ]] && kill "$XPID" 2>/dev/null || true
    sleep 1
    rm -rf "$R" 2>/dev/null || true
}
trap real_cleanup EXIT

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
    local n="${DISPLAY_NUMBER:-}" tries
    if [[ -z "$n" ]]; then
        for tries in $(seq 1 50); do
            n=$((200 + RANDOM % 700))
            [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] || break
        done
    fi
    Xvfb ":$n" -screen 0 "${1:-1280x1024x24}" >/dev/null 2>&1 &
    XPID=$!
    export DISPLAY=":$n"
    for tries in $(seq 1 50); do
        [[ -e "/tmp/.X11-unix/X$n" ]] && break
        sleep 0.1
    done
    sleep 1
}

# The env command that gives the program its own folders and the real host. Background jobs
# run it as a plain command (not through a function), so that $! is the process that becomes
# the program or the probe and a signal sent to it reaches them, not a subshell.
real_env_args() {
    REAL_ENV_ARGS=(env -u QT_QPA_PLATFORM HOME="$REAL_ENV/HOME" XDG_DATA_HOME="$REAL_ENV/XDG_DATA_HOME"
        XDG_CONFIG_HOME="$REAL_ENV/XDG_CONFIG_HOME" XDG_CACHE_HOME="$REAL_ENV/XDG_CACHE_HOME"
        ZD_SHARED_DATA_DIR="$REAL_ENV/ZD_SHARED_DATA_DIR"
        XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" TMPDIR="$REAL_ENV/TMPDIR")
}

real_env() {
    real_env_args
    "${REAL_ENV_ARGS[@]}" "$@"
}

real_program() {
    real_env_args
    "${REAL_ENV_ARGS[@]}" "$BUILD/tree/bin/zandor" "$@" >>"$R/log.txt" 2>&1 &
    echo $! >"$R/pid"
}

real_probe() {
    local picture=$1 seconds=$2
    shift 2
    real_env_args
    "${REAL_ENV_ARGS[@]}" "$BUILD/zd_window_probe" "Zandor v8" "$picture" "$seconds" \
        "$BUILD/tree/bin/zandor" "$@" >>"${REAL_PROBE_LOG:-$R/probe.txt}" 2>&1 &
    PROBE=$!
}

real_file_dialog() {
    local title="${1:-^(Open|Save As)\$}" wid="" _
    for _ in $(seq 1 60); do
        wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) || true  # none yet: search fails
        [[ -n "$wid" ]] && break
        sleep 0.25
    done
    [[ -n "$wid" ]] || { echo "no file dialog of the companion" >&2; return 1; }
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    sleep 0.5
}

real_grab() {
    xwd -root -silent >"$R/shot.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/shot.xwd" "$1"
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

X() {
    xdotool "$@"
    sleep "${REAL_STEP:-0.3}"
}

real_solids_palette() {
    X key alt+w
    X key Down
    X key Down
    X key Down
    X key Return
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
