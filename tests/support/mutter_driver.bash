# Drives the program's window under a headless mutter of its own, GNOME's compositor, for
# desktop_run: input and pictures through mutter's remote-desktop and screen-cast D-Bus interfaces
# (tests/runs/support/mutter_input.py, with PipeWire), what the program shows through the AT-SPI
# bus. Its keys and pointer are what window_driving.bash's keys go through. The caller defines
# fail MESSAGE, `work` and `compositor_environment`, the session's environment (desktop_run).

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.bash"

# What a GNOME session starts, in the session of $work/desktop: mutter on one virtual monitor of
# 1280x800 with no X server, PipeWire with its session manager for the screen cast, the desktop
# portal where it is installed, with the settings of a fresh user (in memory). Sets
# WAYLAND_DISPLAY (a full path) and the input's two pipes.
start_compositor() {
    local folder=$work/desktop tries
    compositor_environment+=(GSETTINGS_BACKEND=memory)
    (exec env -i "${compositor_environment[@]}" mutter --headless --wayland --no-x11 \
        --virtual-monitor 1280x800 --wayland-display wayland-0 >"$work/compositor.log" 2>&1) &
    for ((tries = 0; tries < 300; tries++)); do
        [[ -S $folder/runtime/wayland-0 ]] &&
            dbus-send --bus="$bus" --print-reply --dest=org.gnome.Mutter.RemoteDesktop \
                /org/gnome/Mutter/RemoteDesktop org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 &&
            break
        sleep 0.1
    done
    ((tries < 300)) || fail "mutter did not start: $(tail -n 5 "$work/compositor.log")"
    export WAYLAND_DISPLAY=$folder/runtime/wayland-0
    tell_activation_environment
    (exec env -i "${compositor_environment[@]}" pipewire >"$work/pipewire.log" 2>&1) &
    for ((tries = 0; tries < 100; tries++)); do
        [[ -S $folder/runtime/pipewire-0 ]] && break
        sleep 0.1
    done
    (exec env -i "${compositor_environment[@]}" wireplumber >"$work/wireplumber.log" 2>&1) &
    # Both ends held read-write, so that neither waits for a helper that never came.
    mkfifo "$work/input-commands" "$work/input-answers"
    # Debian's Python, whose GObject bindings python3-gi are.
    (exec env -i "${compositor_environment[@]}" /usr/bin/python3 \
        "$(dirname "${BASH_SOURCE[0]}")/../runs/support/mutter_input.py" \
        "$work/input-commands" "$work/input-answers" 2>"$work/input.log") &
    exec {input_answers}<>"$work/input-answers"
    exec {input_commands}<>"$work/input-commands"
    read -r -t 30 -u "$input_answers" answer && [[ $answer == ready ]] ||
        fail "mutter's remote desktop did not start: $(tail -n 5 "$work/input.log")"
    picture_empty_desktop
}

# What gnome-session tells the bus, for the services it starts: xdg-desktop-portal, whose
# settings (the title bar's buttons among them) Qt's GNOME title bar reads.
tell_activation_environment() {
    local activation=XDG_CURRENT_DESKTOP,GNOME,XDG_SESSION_TYPE,wayland
    activation+=,WAYLAND_DISPLAY,$WAYLAND_DISPLAY
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:$activation" >/dev/null
}

# Sends one command to mutter_input.py; sets `answer` to what follows its "ok".
ask_mutter() { # command...
    echo "$*" >&"$input_commands"
    read -r -t 30 -u "$input_answers" answer || fail "mutter's remote desktop did not answer $1"
    [[ $answer == ok* ]] || fail "mutter's remote desktop: $1: $answer"
    answer=${answer#ok}
    answer=${answer# }
}
end_mutter_input() {
    [[ -z ${input_commands:-} ]] || { echo quit >&"$input_commands"; exec {input_commands}>&-; }
}

# Keys by xdotool's names, as X keysyms (a name of one character is that character's); the
# pointer's left button (evdev's code, in mutter_input.py).
declare -A keysyms=([Tab]=0xff09 [Return]=0xff0d [space]=0x20 [Up]=0xff52 [Down]=0xff54
                    [Left]=0xff51 [Right]=0xff53 [Escape]=0xff1b [F4]=0xffc1 [F8]=0xffc5
                    [F10]=0xffc7 [ctrl]=0xffe3 [alt]=0xffe9 [super]=0xffeb [shift]=0xffe1)
press_key() { # name down|up
    local keysym=${keysyms[$1]:-}
    [[ -n $keysym ]] || keysym=$(printf '0x%x' "'$1")
    ask_mutter key "$keysym" "$2"
}
press_button() { ask_mutter button LEFT "$1"; } # down|up
move_pointer() { ask_mutter move "$1" "$2"; }   # x y
end_input() { end_mutter_input; }

# The desktop without the program, once two pictures of it agree: what shown_box compares with.
picture_empty_desktop() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        ask_mutter picture "$work/empty.png"
        ask_mutter picture "$work/empty-again.png"
        ask_mutter changed "$work/empty.png" "$work/empty-again.png"
        [[ $answer == none ]] && return
        sleep 0.2
    done
    fail "the empty desktop changes from picture to picture: $answer"
}

# Where the window is on the screen with its title bar, "X Y WIDTH HEIGHT": the box round what
# it changed in a picture of the desktop before it came.
shown_box() {
    ask_mutter picture "$work/picture.png"
    ask_mutter changed "$work/empty.png" "$work/picture.png"
    echo "$answer"
}
