# The environment of every Wine run of the tests and scripts, so that Wine leaves nothing outside
# the run's own folder: the prefix, home, XDG folders and the folder of Wine's server (its
# socket) all inside it, no session bus (Wine's libdbus would autolaunch one, which outlives the
# run and writes ~/.dbus) and no menu builder (it writes menus and desktop entries into the XDG
# folders). Sourced.

# Exports that environment for the folder DIR, which is made if it is missing. The run's own
# temporary files go in WINE_SANDBOX_TMP.
wine_sandbox() { # dir
    local dir
    dir=$(mkdir -p "$1" && cd "$1" && pwd)
    mkdir -p "$dir/home" "$dir/tmp" "$dir/xdg/config" "$dir/xdg/data" "$dir/xdg/cache" \
        "$dir/prefix"
    mkdir -p -m 700 "$dir/xdg/runtime" "$dir/server"
    # Debian's Wine puts its server's folder in /run/user/UID when there is one, else in a folder
    # under TMPDIR (or /tmp) whose name it keeps in the prefix's file wineserver, read only by
    # its owner (Debian's patch fixes/temporary-directory.patch, Wine 8.0 and 10.0). Wine 10.0
    # then frees TMPDIR's own value, and aborts ("free(): invalid pointer"), so Wine gets no
    # TMPDIR, and that file names this folder's server/ (from /tmp: "/tmp/..DIR/server").
    if [[ $(cat "$dir/prefix/wineserver" 2>/dev/null) != "..$dir/server" ]]; then
        rm -f "$dir/prefix/wineserver"
        printf '%s' "..$dir/server" >"$dir/prefix/wineserver"
        chmod 400 "$dir/prefix/wineserver"
    fi
    unset TMPDIR
    export WINEPREFIX=$dir/prefix HOME=$dir/home WINE_SANDBOX_TMP=$dir/tmp
    export XDG_CONFIG_HOME=$dir/xdg/config XDG_DATA_HOME=$dir/xdg/data
    export XDG_CACHE_HOME=$dir/xdg/cache XDG_RUNTIME_DIR=$dir/xdg/runtime
    export DBUS_SESSION_BUS_ADDRESS=disabled: WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
}
