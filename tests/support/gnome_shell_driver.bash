# Drives the program's window under a headless GNOME Shell of its own, the compositor and shell a
# GNOME session runs, for desktop_run: keys and the pointer through the shell's own virtual input
# devices, what the shell knows of each window and shows (its window menu) through the shell's
# Eval interface, open in its unsafe mode as the shell's own tests run it. GNOME Shell is mutter
# with the shell on top, so mutter_driver.bash's keys and session hold here too. What it reads
# and calls in the shell are the shell's insides (docs/reliances.md). The caller
# defines fail MESSAGE, `work` and `compositor_environment`, the session's environment
# (desktop_run).

source "$(dirname "${BASH_SOURCE[0]}")/mutter_driver.bash"

# What a GNOME session starts, in the session of $work/desktop: GNOME Shell on one virtual monitor
# of 1280x800 with no X server, the desktop portal where it is installed, with the settings of a
# fresh user (in memory), and with the system bus the shell needs to start at all: one of the
# run's own that lets everyone in, since nothing on it is real. The overview the shell opens at
# the start is closed, as a user's first key or click would, and banners are off (Do Not
# Disturb): a shell run headless as root tells in them of a privileged user and of no screen
# lock, over the top of the screen where the window's title bar may be. Sets WAYLAND_DISPLAY (a
# full path).
start_compositor() {
    local folder=$work/desktop tries
    cat >"$work/system-bus.conf" <<CONFIG
<busconfig>
  <type>system</type>
  <listen>unix:path=$folder/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/> <allow send_type="method_return"/>
    <allow send_type="signal"/> <allow send_type="error"/>
    <allow receive_type="method_call"/> <allow receive_type="method_return"/>
    <allow receive_type="signal"/> <allow receive_type="error"/>
  </policy>
</busconfig>
CONFIG
    env RUN_TAG="$infra_tag" dbus-daemon --config-file="$work/system-bus.conf" --fork >/dev/null
    compositor_environment+=(GSETTINGS_BACKEND=memory
                             DBUS_SYSTEM_BUS_ADDRESS="unix:path=$folder/system-bus")
    (exec env -i "${compositor_environment[@]}" gnome-shell --headless --wayland \
        --no-x11 --virtual-monitor 1280x800 --wayland-display wayland-0 --unsafe-mode \
        >"$work/compositor.log" 2>&1) &
    for ((tries = 0; tries < 300; tries++)); do
        [[ -S $folder/runtime/wayland-0 ]] && shell_eval '""' 2>/dev/null && break
        sleep 0.1
    done
    ((tries < 300)) || fail "GNOME Shell did not start: $(tail -n 5 "$work/compositor.log")"
    export WAYLAND_DISPLAY=$folder/runtime/wayland-0
    tell_activation_environment
    shell_eval 'const { Clutter } = imports.gi;
        const seat = Clutter.get_default_backend().get_default_seat();
        const { KEYBOARD_DEVICE, POINTER_DEVICE } = Clutter.InputDeviceType;
        globalThis.runKeyboard = seat.create_virtual_device(KEYBOARD_DEVICE);
        globalThis.runPointer = seat.create_virtual_device(POINTER_DEVICE);
        new imports.gi.Gio.Settings({ schema_id: "org.gnome.desktop.notifications" })
            .set_boolean("show-banners", false);
        ""' >/dev/null
    # Asked until the shell has started and settled: at the end of its start it opens the
    # overview, which holds the pointer (modal), and a banner would lie over the window. The
    # overview is closed only once the start has ended: the start's last step waits for the
    # opening overview to be laid out, which a closed one never is, and then the start never ends
    # (seen on a busy machine).
    for ((tries = 0; tries < 300; tries++)); do
        [[ $(shell_eval 'const starting = Main.layoutManager._startingUp;
                 if (!starting)
                     Main.overview.hide();
                 starting || Main.overview.visible || Main.modalCount > 0 ||
                     Main.messageTray._banner !== null') == false ]] && return
        sleep 0.1
    done
    fail "GNOME Shell did not settle: starting, overview shown, modal, banner:" \
        "$(shell_eval '[Main.layoutManager._startingUp, Main.overview.visible, Main.modalCount,
                        Main.messageTray._banner]')"
}

# Runs JAVASCRIPT in GNOME Shell and prints its value (a string's without the quotes).
shell_eval() { # javascript
    local reply
    reply=$(dbus-send --bus="$bus" --print-reply=literal --dest=org.gnome.Shell /org/gnome/Shell \
        org.gnome.Shell.Eval "string:$1") || return 1
    [[ $reply == *'boolean true'* ]] || fail "GNOME Shell's Eval failed: ${reply#*boolean false}"
    reply=${reply#*boolean true}
    reply=${reply#"${reply%%[![:space:]]*}"}
    reply=${reply#\"}
    echo "${reply%\"}"
}

# Keys by xdotool's names, as X keysyms (mutter_driver.bash's); the pointer's left button, which
# Clutter's virtual devices number as Clutter does (1), not as evdev; each with the time a device
# would stamp it.
press_key() { # name down|up
    local keysym=${keysyms[$1]:-} state=PRESSED
    [[ -n $keysym ]] || keysym=$(printf '0x%x' "'$1")
    [[ $2 == down ]] || state=RELEASED
    shell_eval "const { Clutter, GLib } = imports.gi;
        runKeyboard.notify_keyval(GLib.get_monotonic_time(), $keysym, Clutter.KeyState.$state);
        \"\"" >/dev/null
}
press_button() { # down|up
    local state=PRESSED
    [[ $1 == down ]] || state=RELEASED
    shell_eval "const { Clutter, GLib } = imports.gi;
        runPointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY,
                                 Clutter.ButtonState.$state);
        \"\"" >/dev/null
}
move_pointer() { # x y
    shell_eval "runPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), $1, $2);
        \"\"" >/dev/null
}
# The shell ends as a session's end ends it: GNOME Shell 43 dies of SIGSEGV when ended by a signal.
end_input() {
    shell_eval 'global.context.terminate(); ""' >/dev/null 2>&1 || true
}

# The program's main window as the shell has it, in JavaScript: `ours`.
ours='const ours = global.display.list_all_windows()
          .find(window => window.get_title() === "Генератор паролей");'

# Where the window is on the screen with its title bar, "X Y WIDTH HEIGHT", and "maximised" or
# "full screen" after it when it is so.
shown_box() {
    shell_eval "$ours
        const box = ours.get_frame_rect();
        const maximised = ours.get_maximized ? ours.get_maximized() !== 0 : ours.is_maximized();
        [box.x, box.y, box.width, box.height].join(' ') + (maximised ? ' maximised' : '') +
            (ours.is_fullscreen() ? ' full screen' : '')"
}

# The window menu's items while it is open, "LABEL=SENSITIVE; ...", or "none".
window_menu() {
    shell_eval 'const menu = Main.wm._windowMenuManager._manager.activeMenu;
        menu ? menu._getMenuItems().filter(item => item.label && item.label.text)
                   .map(item => item.label.text + "=" + item.sensitive).join("; ") : "none"'
}
# Chooses the open window menu's item LABEL, whether or not the menu lets a user choose it, as
# an extension could.
choose_window_menu_item() { # label
    shell_eval "const menu = Main.wm._windowMenuManager._manager.activeMenu;
        const item = menu._getMenuItems().find(item => item.label && item.label.text === '$1');
        item.activate(imports.gi.Clutter.get_current_event());
        \"\"" >/dev/null
}
