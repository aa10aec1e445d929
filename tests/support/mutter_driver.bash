# Drives the program's window under a headless mutter of its own, GNOME's compositor, for
# gnome_run: input and pictures through mutter's remote-desktop and screen-cast D-Bus interfaces
# (tests/runs/support/mutter_input.py, with PipeWire), what the program shows through the AT-SPI
# bus. Its keys and pointer are what window_driving.bash's keys go through. The caller defines
# fail MESSAGE and `work`, and sources desktop_session.bash after it.

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.bash"

# A session as GNOME starts one, in $work/desktop: a session bus with the AT-SPI bus on it
# (start_session), mutter on one virtual monitor of 1280x800 with no X server, PipeWire with its
# session manager for the screen cast, the desktop portal where it is installed, and the settings
# of a fresh user (in memory). Sets `bus`,
# `a11y`, WAYLAND_DISPLAY (a full path) and the input's two pipes.
mutter_environment=()
start_mutter() {
    local desktop=$work/desktop tries
    mkdir -m 700 "$desktop"
    start_session "$desktop"
    [[ -n $a11y ]] || fail "the AT-SPI bus is missing (at-spi2-core)"
    mutter_environment=(PATH="$PATH" HOME="$desktop/infra-home" XDG_RUNTIME_DIR="$desktop/runtime"
                        DBUS_SESSION_BUS_ADDRESS="$bus" GSETTINGS_BACKEND=memory
                        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland RUN_TAG="$infra_tag")
    (exec env -i "${mutter_environment[@]}" mutter --headless --wayland --no-x11 \
        --virtual-monitor 1280x800 --wayland-display wayland-0 >"$work/mutter.log" 2>&1) &
    for ((tries = 0; tries < 300; tries++)); do
        [[ -S $desktop/runtime/wayland-0 ]] &&
            dbus-send --bus="$bus" --print-reply --dest=org.gnome.Mutter.RemoteDesktop \
                /org/gnome/Mutter/RemoteDesktop org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 &&
            break
        sleep 0.1
    done
    ((tries < 300)) || fail "mutter did not start: $(tail -n 5 "$work/mutter.log")"
    export WAYLAND_DISPLAY=$desktop/runtime/wayland-0
    # What gnome-session tells the bus, for the services it starts: xdg-desktop-portal, whose
    # settings (the title bar's buttons among them) Qt's GNOME title bar reads.
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.UpdateActivationEnvironment \
        "dict:string:string:XDG_CURRENT_DESKTOP,GNOME,XDG_SESSION_TYPE,wayland,WAYLAND_DISPLAY,$WAYLAND_DISPLAY" \
        >/dev/null
    (exec env -i "${mutter_environment[@]}" pipewire >"$work/pipewire.log" 2>&1) &
    for ((tries = 0; tries < 100; tries++)); do
        [[ -S $desktop/runtime/pipewire-0 ]] && break
        sleep 0.1
    done
    (exec env -i "${mutter_environment[@]}" wireplumber >"$work/wireplumber.log" 2>&1) &
    mkfifo "$work/input-commands" "$work/input-answers"
    (exec env -i "${mutter_environment[@]}" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../runs/support/mutter_input.py" \
        "$work/input-commands" "$work/input-answers" 2>"$work/input.log") &
    exec {input_answers}<"$work/input-answers"
    exec {input_commands}>"$work/input-commands"
    read -r -t 30 -u "$input_answers" answer && [[ $answer == ready ]] ||
        fail "mutter's remote desktop did not start: $(tail -n 5 "$work/input.log")"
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

# X keysyms by xdotool's names, and keys: KEY or MOD+...+KEY, each pressed and let go in turn.
declare -A keysyms=([Tab]=0xff09 [Return]=0xff0d [space]=0x20 [Up]=0xff52 [Down]=0xff54
                    [Left]=0xff51 [Right]=0xff53 [Escape]=0xff1b [F4]=0xffc1 [F8]=0xffc5
                    [F10]=0xffc7 [ctrl]=0xffe3 [alt]=0xffe9 [super]=0xffeb [shift]=0xffe1
                    [BackSpace]=0xff08)
keysym() { # name
    if [[ -n ${keysyms[$1]:-} ]]; then echo "${keysyms[$1]}"; else printf '0x%x' "'$1"; fi
}
send_keys() { # key...
    local key parts part
    for key in "$@"; do
        IFS=+ read -r -a parts <<<"$key"
        for part in "${parts[@]}"; do ask_mutter key "$(keysym "$part")" down; done
        for ((part = ${#parts[@]} - 1; part >= 0; part--)); do
            ask_mutter key "$(keysym "${parts[part]}")" up
        done
        sleep 0.05
    done
}
type_text() { # text
    local i
    for ((i = 0; i < ${#1}; i++)); do send_keys "${1:i:1}"; done
}
# A client sees a press only once the pointer has come to rest over it, in a frame of its own.
click() { # x y [count]
    local i
    ask_mutter move "$1" "$2"
    sleep 0.1
    for ((i = 0; i < ${3:-1}; i++)); do
        ask_mutter button LEFT down
        sleep 0.05
        ask_mutter button LEFT up
        sleep 0.05
    done
}
drag() { # x y dx dy
    local step
    ask_mutter move "$1" "$2"
    sleep 0.1
    ask_mutter button LEFT down
    for ((step = 1; step <= 10; step++)); do
        ask_mutter move $(($1 + $3 * step / 10)) $(($2 + $4 * step / 10))
        sleep 0.02
    done
    ask_mutter button LEFT up
}
# The box round what the window changed on the screen: "X Y WIDTH HEIGHT", from a picture of
# the desktop before it came.
shown_box() {
    ask_mutter picture "$work/picture.png"
    ask_mutter changed "$work/empty.png" "$work/picture.png"
    echo "$answer"
}
