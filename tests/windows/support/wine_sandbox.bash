# The environment of every Wine run of the tests and scripts, so that Wine leaves nothing outside
# the run's own folder: the prefix, home, XDG folders and temporary folder (where Wine keeps its
# server's socket) all inside it, no session bus (Wine's libdbus would autolaunch one, which
# outlives the run and writes ~/.dbus) and no menu builder (it writes menus and desktop entries
# into the XDG folders). Sourced.

# Exports that environment for the folder DIR, which is made if it is missing.
wine_sandbox() { # dir
    local dir=$1
    mkdir -p "$dir/home" "$dir/tmp" "$dir/xdg/config" "$dir/xdg/data" "$dir/xdg/cache"
    mkdir -p -m 700 "$dir/xdg/runtime"
    export WINEPREFIX=$dir/prefix HOME=$dir/home TMPDIR=$dir/tmp
    export XDG_CONFIG_HOME=$dir/xdg/config XDG_DATA_HOME=$dir/xdg/data
    export XDG_CACHE_HOME=$dir/xdg/cache XDG_RUNTIME_DIR=$dir/xdg/runtime
    export DBUS_SESSION_BUS_ADDRESS=disabled: WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
}
