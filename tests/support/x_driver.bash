# Drives the program's window on an X display of its own, as a user would, for the runs of the
# real program (quiet_run on Linux, windows_run under Wine). Sourced; the caller defines
# fail MESSAGE, sets `pid` (the program) and `window` (its main window), and may set
# `window_search` (how xdotool finds candidate windows; the program's pid by default) and
# `program_stderr` (shown when no window appears).
# Everything the driver starts carries RUN_TAG=$infra_tag in its environment, the xclip processes
# that hold what it pastes RUN_TAG=$clip_tag, so kill_tagged ends them.

export LANG=C.UTF-8 # xdotool matches and xclip passes UTF-8 window titles and texts
infra_tag=x-driver-infra-$$-$RANDOM
clip_tag=x-driver-clipboard-$$-$RANDOM
window_search=()
program_stderr=/dev/null

# The processes whose environment holds RUN_TAG=TAG: a program passes its environment on to
# everything it starts.
tagged() { # tag
    grep -l -s -z -x -F "RUN_TAG=$1" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|/proc/\([0-9]*\)/environ|\1|' || true
}
kill_tagged() { # tag
    local pids
    pids=$(tagged "$1")
    [[ -z $pids ]] || kill $pids 2>/dev/null || true
}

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
# Waits for that window, within 30 s and while the program runs.
wait_for_window() { # title
    local id tries
    for ((tries = 0; tries < 300; tries++)); do
        id=$(find_window "$1")
        [[ -n $id ]] && { echo "$id"; return; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no window \"$1\" appeared; the program's stderr: $(head -c 2000 "$program_stderr")"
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
# If `after_keys` is a function, it is called with the keys once they are sent.
keys() { # key...
    focus "$window"
    xdotool key --clearmodifiers "$@"
    if declare -F after_keys >/dev/null; then after_keys "$@"; fi
}

# Waits for the error box; if `box_text` is a function, checks what it reads from the box. Then
# dismisses it with Return, again if a key was lost, until it has closed.
dismiss_box() {
    local box round tries
    box=$(wait_for_window 'Ошибка')
    if declare -F box_text >/dev/null; then
        focus "$box"
        box_text "$box"
    fi
    for ((round = 0; round < 10; round++)); do
        # A Return that came late may have closed it since.
        [[ -n $(find_window 'Ошибка') ]] || return
        focus "$box"
        xdotool key --clearmodifiers Return
        for ((tries = 0; tries < 20; tries++)); do
            [[ -z $(find_window 'Ошибка') ]] && return
            sleep 0.1
        done
    done
    fail "the error box did not close"
}

# True while one of the driver's xclips holds the clipboard: each offers UTF8_STRING alone, the
# program (Qt, or Wine for a Windows program) more.
clip_ours() {
    [[ $(xclip -selection clipboard -t TARGETS -o 2>/dev/null) == $'TARGETS\nUTF8_STRING' ]]
}

# Sends KEYS until the program has copied, or with `want` given, copied exactly that. A copy is
# told by the program taking the clipboard from an xclip of the driver's: when it holds it
# already, a marker goes in first; when an xclip holds it, it stays, since a paste that is still
# on its way would read whatever is on the clipboard by then. A long text takes Qt a while to
# select and copy, so the clipboard is watched for a moment before the keys are sent again,
# ROUNDS times. Prints what was copied; false if nothing (or not `want`) was.
marker=x-driver-nothing-copied
copy_until() { # want rounds key...
    local want=$1 rounds=$2 text round tries
    shift 2
    clip_ours || printf %s "$marker" | clip_in
    for ((round = 0; round < rounds; round++)); do
        xdotool key --clearmodifiers "$@"
        for ((tries = 0; tries < 20; tries++)); do
            if ! clip_ours; then
                text=$(clip_out)
                [[ -z $want || $text == "$want" ]] && { printf %s "$text"; return; }
            fi
            sleep 0.1
        done
    done
    return 1
}
# What KEYS put on the clipboard, trying `rounds` times, 10 by default; with a count given,
# nothing copied is not a failure.
copied() { # rounds key...
    local rounds=$1
    shift
    copy_until '' "${rounds:-10}" "$@" || [[ -n $rounds ]] || fail "nothing could be copied"
}
# The focused field's whole text.
field_text() { # [rounds]
    focus "$window"
    copied "${1:-}" ctrl+a ctrl+c
}

# Nothing has the focus at start, and Tab reaches the length field; but the first keys after a
# window appears can be lost without a window manager, so Tab goes on until the field answers
# with all of its "12". Keys can also come late rather than never (a busy machine): a Tab sent
# again while the one before is still on its way would carry the focus past the field, and the
# late answer would hide it. So the answer is confirmed by keys that copy the last character
# alone: once "2" is on the clipboard those keys have been handled, and every Tab sent before
# them, with the focus in the length field (the output field is still empty, and the button
# copies nothing). Otherwise the focus moved on, and Tab goes round again.
focus_length_field() {
    local round
    step="reaching the length field with Tab"
    for ((round = 0; round < 12; round++)); do
        keys Tab
        [[ $(field_text 1) == 12 ]] || continue
        copy_until 2 10 End shift+Left ctrl+c >/dev/null && return
    done
    fail "Tab never reached the length field"
}

is_password() { # text length
    [[ ${#1} -eq $2 ]] && ! printf '%s\n' "$1" | LC_ALL=C grep -q '[^a-zA-Z0-9!@#$%^&*]'
}

# One press, starting and ending with the keyboard focus in the length field (the tab order is
# length field, button, output field, and round again). `expect` is a length, or "box".
# Passwords are compared and measured here, never printed. Sets `step` for the caller's messages.
last_password=
press() { # text expect
    local text=$1 expect=$2 shown
    step="typing $text"
    printf %s "$text" | clip_in
    keys ctrl+a ctrl+v
    [[ $(field_text) == "$text" ]] || fail "the length field does not hold the pasted \"$text\""
    step="pressing for $text"
    keys Tab space
    [[ $expect == box ]] && dismiss_box
    step="reading the password of $text"
    keys Tab
    shown=$(field_text)
    if [[ $expect == box ]]; then
        [[ $shown == "$last_password" ]] || fail "\"$text\" was refused, but the output field changed"
    else
        is_password "$shown" "$expect" ||
            fail "\"$text\" gave ${#shown} characters, not a password of $expect"
        [[ $shown != "$last_password" ]] || fail "\"$text\" showed the previous password again"
        last_password=$shown
    fi
    keys Tab
}
