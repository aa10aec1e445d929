# A desktop session's buses for the runs of the real program, as a screen reader sees it
# (quiet_run, password_leftovers, wayland_run). Sourced after a display's driver (x_driver.bash,
# wayland_driver.bash); the caller defines fail MESSAGE.

# Starts a private session bus (and, through it, the AT-SPI bus, with accessibility turned on
# when at-spi2-core is installed) at DIR/runtime/bus, as a desktop session provides them; sets
# `bus`, and `a11y` to the AT-SPI bus's address or empty. Its processes carry $infra_tag.
start_session() { # dir
    local run=$1 tries
    mkdir -m 700 "$run/runtime" "$run/infra-home"
    bus=unix:path=$run/runtime/bus
    # Services the bus starts (the AT-SPI launcher) keep their settings in memory.
    env RUN_TAG="$infra_tag" HOME="$run/infra-home" XDG_RUNTIME_DIR="$run/runtime" \
        GSETTINGS_BACKEND=memory \
        dbus-daemon --session --address="$bus" --fork --print-pid >/dev/null
    for ((tries = 0; tries < 100; tries++)); do
        [[ -S $run/runtime/bus ]] && break
        sleep 0.05
    done
    a11y=
    if dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListActivatableNames | grep -q '"org.a11y.Bus"'; then
        # What a screen reader does when it starts: turn accessibility on.
        dbus-send --bus="$bus" --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
            variant:boolean:true >/dev/null
        a11y=$(dbus-send --bus="$bus" --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress | tr -d ' ')
    fi
}

# Drops, from a list of paths under a run folder, what the session's own services make in its
# runtime folder when first asked for: the desktop portal, which the bus starts when Qt 6.8 first
# reads the desktop's settings, makes its document store and GVfs's folders there. A desktop
# session has them already; they are not the program's.
not_the_sessions() {
    grep -Ev '^runtime/(doc|gvfs|gvfsd)(/|$)' || true
}

# Asks the object PATH of the program's accessibility bus name `a11y_app` for METHOD, or for the
# property NAME with Get.
atspi() { # path method [interface property]
    local path=$1 method=$2
    shift 2
    if [[ $method == Get ]]; then
        set -- org.freedesktop.DBus.Properties.Get "string:$1" "string:$2"
    else
        set -- "org.a11y.atspi.Accessible.$method"
    fi
    dbus-send --bus="$a11y" --print-reply --dest="$a11y_app" "$path" "$@" 2>/dev/null
}

# The object paths of the children of the object PATH of the program's accessibility bus name.
atspi_children() { # path
    atspi "$1" GetChildren | grep -o 'object path "[^"]*"' | cut -d'"' -f2
}

# The object paths of everything below the object PATH of the program's accessibility bus name,
# nearest first.
atspi_descendants() { # path
    local parts=("$1") part
    while ((${#parts[@]})); do
        part=${parts[0]}
        parts=("${parts[@]:1}")
        for part in $(atspi_children "$part"); do
            echo "$part"
            parts+=("$part")
        done
    done
}

# True once the program has put its window on the AT-SPI bus, as a screen reader sees it; sets
# `a11y_app`, its name there.
on_accessibility_bus() {
    local names
    names=$(dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren 2>/dev/null |
        grep -o '":[0-9.]*"' | tr -d '"' || true)
    for a11y_app in $names; do
        atspi /org/a11y/atspi/accessible/root GetChildren | grep -q object || continue
        atspi /org/a11y/atspi/accessible/root Get org.a11y.atspi.Accessible Name |
            grep -q 'password-generator' && return 0
    done
    return 1
}

# Waits, within 10 s, until the program has put its window on the AT-SPI bus.
wait_for_accessibility_bus() {
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        on_accessibility_bus && return
        sleep 0.1
    done
    fail "the window never reached the AT-SPI bus"
}
