#!/usr/bin/env bash
# Runs a command on a real desktop without a display, for the tests that need a window system
# (and for scripts/window_pictures.sh):
#
#   run_on_desktop.sh x11     [--screens 1|2] [--size WxH] [--wm openbox|fluxbox] -- command ...
#       Xvfb with a window manager, openbox unless named (Qt's xcb platform). Two screens are two
#       X screens of one display, each with its own window manager.
#   run_on_desktop.sh wayland [--screens 1|2] [--size WxH] -- command ...
#       weston's headless backend with the pixman renderer (Qt's wayland platform); two screens
#       are the two outputs of a weston nested in it.
#
# The command finds DISPLAY, or WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and QT_QPA_PLATFORM set;
# VAREX_DESKTOP is "x11" or "wayland". Its exit status is the script's. Where the desktop cannot
# start (a program or Qt's platform plugin missing, a server that does not come up) the script
# prints "SKIPPED: <reason>" and exits 0 without running the command. The servers it starts are
# ended when it ends.
set -uo pipefail

desktop=${1:-}
shift || true
screens=1
size=1024x768
wm=openbox
while [ $# -gt 0 ]; do
    case "$1" in
    --screens) screens=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "run_on_desktop.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ $# -eq 0 ] || { [ "$desktop" != x11 ] && [ "$desktop" != wayland ]; }; then
    echo "usage: run_on_desktop.sh x11|wayland [--screens 1|2] [--size WxH] [--wm WM] -- command ..." >&2
    exit 2
fi
width=${size%x*}
height=${size#*x}

skip() {
    echo "SKIPPED: $*"
    exit 0
}

work=$(mktemp -d "${TMPDIR:-/tmp}/varex-desktop.XXXXXX")
unset XDG_RUNTIME_DIR
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work" "${XDG_RUNTIME_DIR:-}"
}
trap cleanup EXIT

# Waits up to thirty seconds (a busy machine) for a condition.
wait_for() {
    for _ in $(seq 300); do
        if eval "$1"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

if [ "$desktop" = x11 ]; then
    command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
    case "$wm" in
    openbox | fluxbox) ;;
    *) echo "run_on_desktop.sh: unknown window manager $wm" >&2; exit 2 ;;
    esac
    command -v "$wm" >/dev/null || skip "$wm is not installed (package $wm)"
    args=()
    for ((s = 0; s < screens; s++)); do
        args+=(-screen "$s" "${width}x${height}x24")
    done
    # Xvfb writes the number of the display it took. It does not reset when its last client goes:
    # a reset closes every connection still being set up, and a window manager starting while
    # the readiness check below disconnects would lose its display.
    Xvfb -displayfd 3 -nolisten tcp -noreset "${args[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for '[ -s "$work/display" ]' || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
    display=":$(head -n 1 "$work/display")"
    start_wm() {
        case "$wm" in
        fluxbox) DISPLAY="$display.$1" fluxbox >>"$work/wm$1.log" 2>&1 & ;;
        *) DISPLAY="$display.$1" openbox --sm-disable >>"$work/wm$1.log" 2>&1 & ;;
        esac
        wm_pid=$!
        pids+=($wm_pid)
    }
    # The window manager has taken the screen once it names its check window on the root window
    # ("window id # 0x..."; a server where no one has named the property yet answers "no such
    # atom on any window"). One that ends as it starts is started again, twice at most.
    wm_named() {
        if command -v xprop >/dev/null; then
            DISPLAY="$display.$1" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
        else
            sleep 1
        fi
    }
    for ((s = 0; s < screens; s++)); do
        named=
        for try in 1 2 3; do
            start_wm "$s"
            wait_for "! kill -0 $wm_pid 2>/dev/null || wm_named $s"
            if kill -0 "$wm_pid" 2>/dev/null; then
                # Running: it has named itself, or has not in thirty seconds.
                wm_named "$s" && named=1
                break
            fi
            echo "run_on_desktop.sh: $wm ended as it started on screen $s (try $try of 3)" >&2
        done
        [ -n "$named" ] || skip "the window manager $wm did not start: $(tail -n 3 "$work/wm$s.log")"
    done
    export DISPLAY=$display QT_QPA_PLATFORM=xcb VAREX_DESKTOP=x11
    unset WAYLAND_DISPLAY
else
    command -v weston >/dev/null || skip "weston is not installed (package weston)"
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
        skip "Qt's Wayland platform plugin is not installed (package qt6-wayland)"
    # A short path: a socket's name is at most 107 bytes long.
    export XDG_RUNTIME_DIR
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/varex-run.XXXXXX)
    chmod 700 "$XDG_RUNTIME_DIR"
    # No animations: a window shows, and goes, at once.
    printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
        >"$work/weston.ini"
    weston --backend=headless-backend.so --use-pixman --socket=varex-0 --width="$width" \
        --height="$height" --idle-time=0 --debug --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for '[ -S "$XDG_RUNTIME_DIR/varex-0" ]' ||
        skip "weston did not start: $(tail -n 3 "$work/weston.log")"
    socket=varex-0
    if [ "$screens" -gt 1 ]; then
        # A weston with two outputs, its windows shown by the first.
        WAYLAND_DISPLAY=varex-0 weston --backend=wayland-backend.so --use-pixman \
            --socket=varex-1 --output-count="$screens" --width="$width" --height="$height" \
            --idle-time=0 --debug --config="$work/weston.ini" >"$work/weston-nested.log" 2>&1 &
        pids+=($!)
        wait_for '[ -S "$XDG_RUNTIME_DIR/varex-1" ]' ||
            skip "the nested weston did not start: $(tail -n 3 "$work/weston-nested.log")"
        socket=varex-1
    fi
    # weston's headless backend has no seat (no keyboard, no pointer), and Qt's Wayland input
    # method support reads the keyboard's text input without looking (it crashes painting a
    # text cursor): no input method here, as there is none to talk to.
    export QT_IM_MODULE=none
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland VAREX_DESKTOP=wayland
    unset DISPLAY
fi

"$@"
status=$?
# A failure shows what the servers said: a window manager that went away, a server that ended.
if [ $status -ne 0 ]; then
    for log in "$work"/*.log; do
        echo "--- $(basename "$log") (last lines):"
        tail -n 5 "$log"
    done
    ps -o pid,stat,etime,args --ppid $$ 2>/dev/null
fi >&2
exit $status
