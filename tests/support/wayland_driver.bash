# Drives the program's window under a headless sway of its own, as a user would, for
# wayland_run: the Wayland side of window_driving.bash, which it sources. Keys go through the
# virtual-keyboard protocol (wtype), the clipboard through wl-clipboard, and what the compositor
# knows of each window comes from swaymsg. The caller defines fail MESSAGE, sets `pid` (the
# program) and `window` (its main window's container id), and may set `program_stderr`.

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.bash"

# A compositor of its own, with no XWayland, in a folder of the caller's `work`: sway refuses to
# run as root, so it runs in a user namespace as an ordinary user. Its socket is handed on by
# its full path (WAYLAND_DISPLAY), so that the program keeps a runtime folder of its own. Sets
# WAYLAND_DISPLAY, SWAYSOCK and `sway` (its pid).
start_sway() {
    local folder=$work/compositor tries socket ipc
    mkdir -m 700 "$folder"
    printf '%s\n' 'xwayland disable' 'output HEADLESS-1 resolution 1024x768' >"$folder/config"
    (exec env -i PATH="$PATH" HOME="$folder" XDG_RUNTIME_DIR="$folder" RUN_TAG="$infra_tag" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        unshare --user --map-user=1000 --map-group=1000 sway -c "$folder/config" \
        >"$work/sway.log" 2>&1) &
    sway=$!
    for ((tries = 0; tries < 300; tries++)); do
        socket=$(find "$folder" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        ipc=$(find "$folder" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
        [[ -n $socket && -n $ipc ]] && break
        kill -0 "$sway" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $socket && -n $ipc ]] || fail "sway did not start: $(tail -n 5 "$work/sway.log")"
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
    # The compositor gives a window the keyboard only if a keyboard is there when it maps: one
    # virtual keyboard is kept from now on.
    (exec env RUN_TAG="$infra_tag" wtype -s 3600000) &
    sleep 0.2
}

# The compositor's view of the program's window with this exact title, as JSON; nothing if none.
window_node() { # title
    swaymsg -t get_tree 2>/dev/null |
        jq -c --argjson pid "$pid" --arg title "$1" \
            'first(.. | objects | select(.pid? == $pid and .name? == $title)) // empty' || true
}
find_window() { # title
    window_node "$1" | jq -r '.id'
}

# Keys go to the focused window; a window newly focused is given a moment to take them.
focus() { # window
    local focused
    focused=$(swaymsg -t get_tree | jq -r 'first(.. | objects | select(.focused? == true)) | .id')
    if [[ $focused != "$1" ]]; then
        swaymsg "[con_id=$1] focus" >/dev/null
        sleep 0.3
    fi
}

# xdotool's key names (ctrl+a, shift+Left, Tab, space), typed through one virtual keyboard.
send_keys() { # key...
    local key arguments=() modifiers modifier
    for key in "$@"; do
        IFS=+ read -r -a modifiers <<<"$key"
        key=${modifiers[-1]}
        unset 'modifiers[-1]'
        for modifier in "${modifiers[@]}"; do arguments+=(-M "$modifier"); done
        arguments+=(-k "$key")
        for modifier in "${modifiers[@]}"; do arguments+=(-m "$modifier"); done
    done
    env RUN_TAG="$infra_tag" wtype "${arguments[@]}"
}

# The clipboard: wl-copy forks a copy that serves pastes until another client takes the
# clipboard, and then ends; so the clipboard is the driver's exactly while one of its copies runs.
# The text goes as an argument: from stdin wl-copy keeps it in a folder of /tmp, which it removes
# only when it ends by itself (clip_clear makes the last one do so).
clip_in() {
    local text tries
    text=$(cat)
    env RUN_TAG="$clip_tag" wl-copy -- "$text"
    for ((tries = 0; tries < 100; tries++)); do
        [[ $(clip_out) == "$text" ]] && return
        sleep 0.05
    done
    fail "wl-copy did not take the clipboard"
}
clip_out() { wl-paste --no-newline 2>/dev/null || true; }
clip_ours() { [[ -n $(tagged "$clip_tag") ]]; }
clip_clear() { wl-copy --clear 2>/dev/null || true; }
