# Drives the program's window under a headless KWin of its own, KDE Plasma's compositor, for
# desktop_run: keys and the pointer through KWin's fake-input protocol (kwin_input), what KWin
# knows of each window and what a script or a window rule would do to it through KWin's
# scripting interface. Its keys and pointer are what window_driving.bash's keys go through. The
# caller defines fail MESSAGE, `work`, `kwin_input` (the helper's path) and
# `compositor_environment`, the session's environment (desktop_run).

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.bash"

# KWin as Plasma starts it, in the session of $work/desktop: on one virtual output of 1280x800
# with no X server, and its permission checks for fake input off (a Plasma session lets only the
# clients its desktop files name use it). KWin's binary carries a file capability (KWin 6
# CAP_SYS_NICE, KWin 5 CAP_SYS_RESOURCE) that a container may leave out of its bounding set, and
# then refuses to run it at all: a copy without the capability runs instead, as KWin itself runs
# without it. Sets WAYLAND_DISPLAY (a full path) and the input's two pipes.
start_compositor() {
    local folder=$work/desktop tries kwin
    compositor_environment+=(KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
                             QT_LOGGING_RULES=kwin_scripting.debug=true)
    kwin=$(command -v kwin_wayland)
    if ! env -i "${compositor_environment[@]}" "$kwin" --version >/dev/null 2>&1; then
        cp "$kwin" "$work/kwin_wayland"
        kwin=$work/kwin_wayland
    fi
    (exec env -i "${compositor_environment[@]}" "$kwin" --virtual --no-lockscreen --width 1280 \
        --height 800 --socket wayland-0 >"$work/compositor.log" 2>&1) &
    for ((tries = 0; tries < 300; tries++)); do
        [[ -S $folder/runtime/wayland-0 ]] &&
            dbus-send --bus="$bus" --print-reply --dest=org.kde.KWin /Scripting \
                org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
        sleep 0.1
    done
    ((tries < 300)) || fail "KWin did not start: $(tail -n 5 "$work/compositor.log")"
    export WAYLAND_DISPLAY=$folder/runtime/wayland-0
    # Both ends held read-write, so that neither waits for a helper that never came.
    mkfifo "$work/input-commands" "$work/input-answers"
    (exec env -i "${compositor_environment[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" "$kwin_input" \
        <"$work/input-commands" >"$work/input-answers" 2>"$work/input.log") &
    exec {input_commands}<>"$work/input-commands"
    exec {input_answers}<>"$work/input-answers"
    read -r -t 30 -u "$input_answers" answer && [[ $answer == ready ]] ||
        fail "KWin's fake input did not start: $(tail -n 5 "$work/input.log")"
}

# Sends one command to kwin_input.
ask_input() { # command...
    echo "$*" >&"$input_commands"
    read -r -t 30 -u "$input_answers" answer || fail "KWin's fake input did not answer $1"
    [[ $answer == ok ]] || fail "KWin's fake input: $1: $answer"
}
end_input() {
    [[ -z ${input_commands:-} ]] || exec {input_commands}>&-
}

# Keys by xdotool's names, as evdev codes; the pointer's left button.
declare -A key_codes=([Escape]=1 [Tab]=15 [Return]=28 [ctrl]=29 [shift]=42 [alt]=56 [space]=57
                      [F3]=61 [F4]=62 [F8]=66 [Up]=103 [Prior]=104 [Left]=105 [Right]=106
                      [Down]=108 [super]=125 [0]=11 [a]=30 [c]=46)
press_key() { ask_input key "${key_codes[$1]}" "$2"; } # name down|up
press_button() { ask_input button 272 "$1"; }         # down|up
move_pointer() { ask_input move "$1" "$2"; }           # x y

# Runs a KWin script and prints what it prints. `ours` in it is the program's main window.
kwin_script() { # javascript
    local name path id tries
    name=desktop-run-$(date +%s%N) # each its own, also when run in a subshell
    path=$work/$name.js
    cat >"$path" <<SCRIPT
// KWin 6's list, and KWin 5's (a list that is no JavaScript array)
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
let ours = null;
for (let i = 0; i < windows.length; ++i)
    if (windows[i].caption === "Генератор паролей")
        ours = windows[i];
function say(text) { print("$name: " + text); }
$1
say("done");
SCRIPT
    id=$(dbus-send --bus="$bus" --print-reply=literal --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$path" "string:$name" | awk '{ print $2 }')
    dbus-send --bus="$bus" --print-reply --dest=org.kde.KWin "/Scripting/Script$id" \
        org.kde.kwin.Script.run >/dev/null 2>&1 ||
        dbus-send --bus="$bus" --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run \
            >/dev/null
    for ((tries = 0; tries < 100; tries++)); do
        grep -aq "$name: done" "$work/compositor.log" && break
        sleep 0.05
    done
    ((tries < 100)) || fail "KWin's script $name did not run: $(tail -n 5 "$work/compositor.log")"
    dbus-send --bus="$bus" --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null
    grep -a "$name: " "$work/compositor.log" | grep -av "$name: done" | sed "s/.*$name: //" || true
}

# Where the window is on the screen with KWin's title bar, "X Y WIDTH HEIGHT".
shown_box() {
    kwin_script 'const g = ours.frameGeometry; say([g.x, g.y, g.width, g.height].join(" "));'
}
