# What the runs of the real program do with its window through the keyboard and the clipboard
# alone, whatever the display: sourced by a display's driver (x_driver.bash, wayland_driver.bash),
# which defines focus WINDOW, send_keys KEY... (xdotool's key names), find_window TITLE,
# clip_in, clip_out and clip_ours, and the caller's fail MESSAGE, `pid` and `window`.

# Everything a driver starts carries RUN_TAG=$infra_tag in its environment, the processes that
# hold what it pastes RUN_TAG=$clip_tag, so kill_tagged ends them.

export LANG=C.UTF-8 # the tools match and pass UTF-8 window titles and texts
infra_tag=driver-infra-$$-$RANDOM
clip_tag=driver-clipboard-$$-$RANDOM
program_stderr=/dev/null

# The processes whose environment holds RUN_TAG=TAG: a program passes its environment on to
# everything it starts.
tagged() { # tag
    grep -l -s -z -x -F "RUN_TAG=$1" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|/proc/\([0-9]*\)/environ|\1|' || true
}
# Ends them, and waits until they are gone (a zombie's environment is empty), so that nothing one
# writes as it ends (CopyQ saves its settings) lands after the caller has removed its folder.
# One still there after 10 s is killed.
kill_tagged() { # tag
    local pids tries
    pids=$(tagged "$1")
    [[ -n $pids ]] || return 0
    kill $pids 2>/dev/null || true
    for ((tries = 0; tries < 100; tries++)); do
        [[ -n $(tagged "$1") ]] || return 0
        sleep 0.1
    done
    kill -KILL $(tagged "$1") 2>/dev/null || true
}

# Adds the sanitizers' options to the array named NAME, for a program started with env -i: a
# sanitized build's leak check needs its suppressions.
add_sanitizer_options() { # name
    local -n options=$1
    local name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [[ -z ${!name:-} ]] || options+=("$name=${!name}")
    done
}

# Waits for the window with this title (find_window), within 30 s and while the program runs.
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

# If `after_keys` is a function, it is called with the keys once they are sent.
keys() { # key...
    focus "$window"
    send_keys "$@"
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
        send_keys Return
        for ((tries = 0; tries < 20; tries++)); do
            [[ -z $(find_window 'Ошибка') ]] && return
            sleep 0.1
        done
    done
    fail "the error box did not close"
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
        send_keys "$@"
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
