# Drives the program's window on an X display of its own, as a user would, for the runs of the
# real program (quiet_run on Linux, windows_run under Wine): the X side of window_driving.bash,
# which it sources. The caller defines fail MESSAGE, sets `pid` (the program) and `window` (its
# main window), and may set `window_search` (how xdotool finds candidate windows; the program's
# pid by default) and `program_stderr` (shown when no window appears).

window_search=()

# A display of its own: Xvfb picks a free number itself and says which, so runs side by side
# never meet on one. Without -noreset it resets whenever its last client disconnects, and a
# client connecting meanwhile fails (between two xdotool calls, or as the program starts). It
# listens on the abstract socket alone, which Xlib and XCB try first, so it makes no
# /tmp/.X11-unix or lock file. Sets DISPLAY and `xvfb` (its pid); `work` is the caller's scratch
# folder; SIZE is the screen's, 1024x768 unless given.
start_xvfb() { # [size]
    mkfifo "$work/display"
    Xvfb -displayfd 3 -noreset -nolisten tcp -nolisten unix -screen 0 "${1:-1024x768}x24" \
        3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    local number
    # Within 30 s: a hung Xvfb says nothing and would hang the run.
    read -r -t 30 number <"$work/display" || fail "Xvfb did not start within 30 s"
    export DISPLAY=:$number
    unset XAUTHORITY
}

# The visible window with this exact title (its UTF-8 name: in the C locale the legacy WM_NAME
# cannot hold Cyrillic).
find_window() { # title
    local id
    local search=("${window_search[@]}")
    ((${#search[@]})) || search=(--pid "$pid")
    for id in $(xdotool search --onlyvisible "${search[@]}" 2>/dev/null || true); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && { echo "$id"; return; }
    done
    return 0
}

# The clipboard, through xclip; the copy that serves a paste stays until another takes its place.
# That copy is a child xclip forks, and it takes the clipboard only once it runs, which on a busy
# machine can be after its parent has returned: clip_in waits until the clipboard holds the text.
clip_in() {
    local text tries
    text=$(cat)
    printf %s "$text" |
        env RUN_TAG="$clip_tag" xclip -selection clipboard -t UTF8_STRING -i >/dev/null 2>&1
    for ((tries = 0; tries < 100; tries++)); do
        [[ $(clip_out) == "$text" ]] && return
        sleep 0.05
    done
    fail "xclip did not take the clipboard"
}
clip_out() { xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null || true; }

# Keys go to the X focus. Qt hands them to a widget only once it has activated the window that got
# the focus, so after a change of focus it is given a moment; an unchanged focus is left alone,
# since setting it again would deactivate and activate the window once more.
focus() { # window
    if [[ $(xdotool getwindowfocus 2>/dev/null) != "$1" ]]; then
        xdotool windowfocus --sync "$1"
        sleep 0.3
    fi
}
# Sends keys to whatever has the X focus.
send_keys() { # key...
    xdotool key --clearmodifiers "$@"
}

# True while one of the driver's xclips holds the clipboard: each offers UTF8_STRING alone, the
# program (Qt, or Wine for a Windows program) more.
clip_ours() {
    [[ $(xclip -selection clipboard -t TARGETS -o 2>/dev/null) == $'TARGETS\nUTF8_STRING' ]]
}

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.bash"
